#include "platform/web/SitePermissionTexts.h"
#include "platform/ownpages/PermissionsPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::web {
namespace {

TEST(SitePermissionTextsTest, EachKindOfRequestIsAskedInItsOwnWords)
{
    struct Row {
        std::vector<std::string> kinds;
        char const* text;
    };
    Row const rows[] = {
        {{permission::camera}, "Сайт example.org просит доступ к камере"},
        {{permission::microphone}, "Сайт example.org просит доступ к микрофону"},
        {{permission::camera, permission::microphone}, "Сайт example.org просит доступ к камере и микрофону"},
        {{permission::screen}, "Сайт example.org просит доступ к экрану"},
        {{permission::screen, permission::microphone}, "Сайт example.org просит доступ к экрану и микрофону"},
        {{permission::location}, "Сайт example.org просит доступ к вашему местоположению"},
        {{permission::notifications}, "Сайт example.org просит разрешения показывать уведомления"},
    };
    for (Row const& row : rows)
        EXPECT_EQ(PermissionQuestionText("example.org", row.kinds), row.text);
    EXPECT_EQ(PermissionKindName(permission::camera), "Камера");
    EXPECT_EQ(PermissionKindName(permission::notifications), "Уведомления");
}

TEST(SitePermissionTextsTest, ThePermissionsPageIsEscapedWithoutScriptAndItsWithdrawLinksCarryTheKey)
{
    std::vector<records::SitePermission> const permissions = {
        {"https://a.test", permission::camera, true, 1},
        {"https://a.test", permission::location, false, 2},
        {"http://b.test:8080", "<b>", true, 3},
    };
    std::string const html = ownpages::PermissionsPageHtml(permissions, "KEY");
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
    EXPECT_NE(html.find("<h2>https://a.test</h2><ul><li>Камера: разрешено"), std::string::npos) << html;
    EXPECT_NE(html.find("<li>Местоположение: запрещено"), std::string::npos);
    EXPECT_NE(html.find("quorvi-page://permissions/withdraw?site=https%3A%2F%2Fa.test&amp;kind=camera&amp;key=KEY"),
              std::string::npos)
        << html;
    EXPECT_NE(ownpages::PermissionsPageHtml({}, "KEY").find("Сайты ещё ничего не просили."), std::string::npos);

    struct Row {
        char const* uri;
        bool read;
        ownpages::PermissionsRequest::Act act;
        char const* site;
        char const* kind;
    };
    Row const rows[] = {
        {"quorvi-page://permissions/", true, ownpages::PermissionsRequest::Act::List, "", ""},
        {"quorvi-page://permissions/withdraw?site=https%3A%2F%2Fa.test&kind=camera&key=K", true,
         ownpages::PermissionsRequest::Act::Withdraw, "https://a.test", "camera"},
        {"quorvi-page://permissions/other", false, {}, "", ""},
        {"quorvi-page://history/", false, {}, "", ""},
    };
    for (Row const& row : rows) {
        auto read = ownpages::ReadPermissionsRequest(row.uri);
        ASSERT_EQ(read.has_value(), row.read) << row.uri;
        if (!read)
            continue;
        EXPECT_EQ(read->act, row.act) << row.uri;
        EXPECT_EQ(read->site, row.site) << row.uri;
        EXPECT_EQ(read->kind, row.kind) << row.uri;
    }
}

} // namespace
} // namespace platform::web
