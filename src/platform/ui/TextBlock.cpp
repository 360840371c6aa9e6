#include "platform/ui/TextBlock.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ui/FrameworkElementImpl.h"

#include <gtk/gtk.h>

#include <cmath>

namespace platform::ui {

struct TextBlockImpl final : FrameworkElementImpl {
    static constexpr char const* HandleName = "text block";
    TextBlockImpl() : FrameworkElementImpl(gtk_label_new("")) { gtk_label_set_xalign(Label(), 0); }
    GtkLabel* Label() const { return GTK_LABEL(Widget()); }
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.TextBlock"; }

    // An ellipsizing label asks only for room for "…" and, at most, for its
    // max-width-chars. Ask for the text's own width in pixels up to the
    // limit instead, so a short title shows whole and a long one is cut at
    // the limit.
    void SetMaxWidth(double width) override
    {
        maxWidth = width;
        gtk_label_set_max_width_chars(Label(), 1);
        KeepTextWidth();
    }

    void KeepTextWidth()
    {
        if (maxWidth <= 0)
            return;
        PangoLayout* layout = gtk_widget_create_pango_layout(Widget(), gtk_label_get_text(Label()));
        int textWidth = 0;
        pango_layout_get_pixel_size(layout, &textWidth, nullptr);
        g_object_unref(layout);
        gtk_widget_set_size_request(Widget(), std::min(textWidth, int(maxWidth)), -1);
    }

    double maxWidth = 0;
};

TextBlock::TextBlock() : Handle(std::make_shared<TextBlockImpl>()) {}

std::string TextBlock::Text() const
{
    return gtk_label_get_text(ImplOf(*this).Label());
}

void TextBlock::Text(std::string_view text) const
{
    gtk_label_set_text(ImplOf(*this).Label(), std::string(text).c_str());
    ImplOf(*this).KeepTextWidth();
}

void TextBlock::TextTrimming(ui::TextTrimming trimming) const
{
    gtk_label_set_ellipsize(ImplOf(*this).Label(),
                            trimming == ui::TextTrimming::None ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::TextBlockImpl, platform::ui::FrameworkElement>;
