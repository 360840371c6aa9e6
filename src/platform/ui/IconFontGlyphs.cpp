/*
 * Finds the theme icon and the Russian accessible name for an icon font character by searching a
 * small fixed table.
 */
#include "platform/ui/IconFontGlyphs.h"

#include <array>

namespace platform::ui {
namespace {

constexpr std::array glyphs{
    IconFontGlyph{"\uE711", "window-close-symbolic", "Закрыть"},
    IconFontGlyph{"\uE72B", "go-previous-symbolic", "Назад"},
    IconFontGlyph{"\uE72A", "go-next-symbolic", "Вперёд"},
    IconFontGlyph{"\uE710", "tab-new-symbolic", "Добавить"},
    IconFontGlyph{"\uE946", "help-about-symbolic", "Сведения"},
    IconFontGlyph{"\uE713", "emblem-system-symbolic", "Параметры"},
    IconFontGlyph{"\uE72C", "view-refresh-symbolic", "Обновить"},
    IconFontGlyph{"\uE721", "system-search-symbolic", "Поиск"},
};

} // namespace

IconFontGlyph const* FindIconFontGlyph(std::string_view text)
{
    // The whole text has to match, so a glyph with other characters around it gives null. The
    // result points into the constant table: it stays valid and must not be freed.
    for (auto const& entry : glyphs)
        if (entry.glyph == text)
            return &entry;
    return nullptr;
}

} // namespace platform::ui
