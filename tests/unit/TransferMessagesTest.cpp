#include "platform/transfer/TransferMessages.h"

#include <gtest/gtest.h>

#include <glib.h>

namespace platform::transfer::detail {
namespace {

TEST(OutsideText, IsValidReadableAndShort)
{
    struct {
        std::string text;
        std::string shown;
    } const rows[] = {
        {"Not Found", "Not Found"},
        {"Latin-1 \xE9t\xE9", "Latin-1 \xEF\xBF\xBDt\xEF\xBF\xBD"},
        {"line\r\nbreak\tand\x01 bell\x7F", "line break and bell"},
        {"  padded  ", "padded"},
        {"кириллица", "кириллица"},
        {std::string(5000, 'x'), std::string(200, 'x') + "…"},
        {std::string(300, 'x'), std::string(200, 'x') + "…"},
        {std::string(200, 'x'), std::string(200, 'x')},
        {"", ""},
    };
    for (auto const& row : rows)
        EXPECT_EQ(OutsideText(row.text), row.shown) << row.text.substr(0, 40);
    std::string cut = OutsideText(std::string(300, 'x').insert(199, "ж"));
    EXPECT_TRUE(g_utf8_validate(cut.data(), gssize(cut.size()), nullptr)) << "a cut never splits a character";
}

TEST(TransferMessages, AreRussianAndKeepWhatCameFromOutsideInCheck)
{
    EXPECT_EQ(message::ErrorStatus(404, "Not Found"), "Сервер ответил 404 (Not Found).");
    EXPECT_EQ(message::ErrorStatus(500, ""), "Сервер ответил 500.");
    std::string huge = message::ErrorStatus(503, std::string(5000, 'x') + "\xE9\n");
    EXPECT_LT(g_utf8_strlen(huge.c_str(), -1), 240);
    EXPECT_TRUE(g_utf8_validate(huge.data(), gssize(huge.size()), nullptr));
    EXPECT_EQ(message::ShortBody("s.test", 10, 20), "Загрузка с s.test прервалась: получено 10 байт из 20.");
    EXPECT_EQ(message::BrokenOff("s.test", "Connection reset by peer"),
              "Загрузка с s.test прервалась: Connection reset by peer.");
    EXPECT_EQ(message::ConnectionFailed("s.test:81", ConnectionProblem::Refused, "Could not connect"),
              "Не удалось подключиться к s.test:81: соединение отклонено.");
}

} // namespace
} // namespace platform::transfer::detail
