/*
 * Reads /proc once into a map from parent to children, then walks that map down from the calling
 * process and counts the names that match.
 */
#include "support/Processes.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace quorvi::test {

int DescendantsNamed(std::string const& name)
{
    std::map<pid_t, std::vector<std::pair<pid_t, std::string>>> children;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            // atoi gives 0 for entries that are not processes, such as "self" or "meminfo".
            pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0)
                continue;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::ostringstream read;
            read << stat.rdbuf();
            std::string text = read.str();
            // The name may hold spaces and parentheses: the fields follow the last ')'.
            auto open = text.find('(');
            auto close = text.rfind(')');
            // A process that ended since the listing gives an empty text, hence no parentheses,
            // and is passed over.
            if (open == std::string::npos || close == std::string::npos || close < open)
                continue;
            std::istringstream fields(text.substr(close + 1));
            std::string state;
            pid_t parent = 0;
            // From "7 (a) b) S 3 ..." come the name "a) b", the state S and the parent 3.
            fields >> state >> parent;
            if (state != "Z")
                children[parent].emplace_back(pid, text.substr(open + 1, close - open - 1));
        }
        closedir(proc);
    }
    int count = 0;
    // The calling process is where the walk starts and is not counted itself.
    std::vector<pid_t> pending{getpid()};
    while (!pending.empty()) {
        pid_t pid = pending.back();
        pending.pop_back();
        for (auto const& [child, comm] : children[pid]) {
            count += comm == name;
            pending.push_back(child);
        }
    }
    return count;
}

} // namespace quorvi::test
