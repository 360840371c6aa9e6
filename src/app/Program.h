#pragma once

namespace QuorviBrowser {

class Program {
public:
    // Runs the application until it ends; the arguments are not read.
    static void Main(int argc, char** argv);
};

} // namespace QuorviBrowser
