/*
 * Holds the Russian words for permission kinds in one table and builds the question and the kind
 * names from it. Notifications are handled apart in both functions, because their question is a
 * sentence of its own and not "доступ к" something.
 */
#include "platform/web/SitePermissionTexts.h"

#include <array>
#include <string_view>

namespace platform::web {
namespace {

struct KindWords {
    std::string_view kind;
    std::string_view name;   // on the permissions page
    std::string_view dative; // "просит доступ к …"
};

// A kind added here gets its question and its name at once; a kind left out is skipped in
// questions and shown by its raw name on the page.
constexpr std::array<KindWords, 4> accessKinds{{
    {permission::camera, "Камера", "камере"},
    {permission::microphone, "Микрофон", "микрофону"},
    {permission::screen, "Экран", "экрану"},
    {permission::location, "Местоположение", "вашему местоположению"},
}};

KindWords const* WordsOf(std::string_view kind)
{
    for (KindWords const& words : accessKinds)
        if (words.kind == kind)
            return &words;
    return nullptr;
}

} // namespace

std::string PermissionQuestionText(std::string const& site, std::vector<std::string> const& kinds)
{
    std::string const asker = "Сайт " + site;
    // Holds only when notifications are asked for alone; in a longer list they have no entry in
    // the table and are passed over.
    if (kinds.size() == 1 && kinds[0] == permission::notifications)
        return asker + " просит разрешения показывать уведомления";
    std::string objects;
    for (std::string const& kind : kinds) {
        KindWords const* words = WordsOf(kind);
        if (!words)
            continue;
        // The joining word goes before each object but the first, so camera alone gives "камере",
        // and location after it adds " и вашему местоположению".
        objects += (objects.empty() ? "" : " и ") + std::string(words->dative);
    }
    return asker + " просит доступ к " + objects;
}

std::string PermissionKindName(std::string const& kind)
{
    if (kind == permission::notifications)
        return "Уведомления";
    KindWords const* words = WordsOf(kind);
    return words ? std::string(words->name) : kind;
}

} // namespace platform::web
