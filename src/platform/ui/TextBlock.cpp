#include "platform/ui/TextBlock.h"

#include "platform/ui/FrameworkElementImpl.h"

#include <gtk/gtk.h>

#include <cmath>

namespace platform::ui {
namespace {

struct TextBlockImpl final : FrameworkElementImpl {
    TextBlockImpl() : FrameworkElementImpl(gtk_label_new("")) { gtk_label_set_xalign(Label(), 0); }
    GtkLabel* Label() const { return GTK_LABEL(Widget()); }
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.TextBlock"; }

    // The label measures its width in characters: turn the pixel limit into
    // the number of average characters of its font that fit in it.
    void SetMaxWidth(double width) override
    {
        PangoContext* context = gtk_widget_get_pango_context(Widget());
        PangoFontMetrics* metrics = pango_context_get_metrics(context, nullptr, nullptr);
        // The label sizes a character as the wider of these two.
        double charWidth = double(std::max(pango_font_metrics_get_approximate_char_width(metrics),
                                           pango_font_metrics_get_approximate_digit_width(metrics))) /
                           PANGO_SCALE;
        pango_font_metrics_unref(metrics);
        gtk_label_set_max_width_chars(Label(), std::max(1, int(std::floor(width / std::max(1.0, charWidth)))));
    }
};

TextBlockImpl& ImplOf(foundation::Object const& handle)
{
    return static_cast<TextBlockImpl&>(*handle.Impl());
}

} // namespace

TextBlock::TextBlock() : FrameworkElement(std::make_shared<TextBlockImpl>()) {}

bool TextBlock::IsInstance(foundation::ObjectImpl const* object)
{
    return dynamic_cast<TextBlockImpl const*>(object) != nullptr;
}

std::string TextBlock::Text() const
{
    return gtk_label_get_text(ImplOf(*this).Label());
}

void TextBlock::Text(std::string_view text) const
{
    gtk_label_set_text(ImplOf(*this).Label(), std::string(text).c_str());
}

void TextBlock::TextTrimming(ui::TextTrimming trimming) const
{
    gtk_label_set_ellipsize(ImplOf(*this).Label(),
                            trimming == ui::TextTrimming::None ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
}

} // namespace platform::ui
