#include "platform/ui/Button.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/IconFontGlyphs.h"

#include <gtk/gtk.h>

namespace platform::ui {

struct ButtonImpl final : FrameworkElementImpl {
    ButtonImpl() : FrameworkElementImpl(gtk_button_new())
    {
        g_signal_connect(Widget(), "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                             auto* button = static_cast<ButtonImpl*>(self);
                             // shared_from_this gives subscribers a sender that owns the
                             // implementation, so it stays alive while they run, even if one drops
                             // the last outside handle.
                             button->click.Raise(foundation::Object(button->shared_from_this()), RoutedEventArgs{});
                         }),
                         this);
    }
    static constexpr char const* HandleName = "button";
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.Button"; }

    // Clicks at once. (Activating the button would click only after its
    // pressed look has shown, a quarter of a second later, and keys typed
    // meanwhile would go where the click had not yet taken them.)
    void InvokeAccelerator() override { g_signal_emit_by_name(Widget(), "clicked"); }

    // A known glyph of the icon font becomes its icon, with the glyph's
    // meaning as accessible name and tooltip unless the element has its own;
    // anything else is shown as text.
    void ShowContent()
    {
        GtkButton* button = GTK_BUTTON(Widget());
        IconFontGlyph const* glyph = iconFont ? FindIconFontGlyph(content) : nullptr;
        GtkIconTheme* theme = gtk_icon_theme_get_for_display(gtk_widget_get_display(Widget()));
        if (glyph && gtk_icon_theme_has_icon(theme, glyph->iconName)) {
            // The button's name says what the icon means; the icon itself is
            // not a control (and GTK 4.18 shows a hidden one all the same).
            GtkWidget* image = GTK_WIDGET(g_object_new(GTK_TYPE_IMAGE, "icon-name", glyph->iconName, "accessible-role",
                                                       GTK_ACCESSIBLE_ROLE_PRESENTATION, nullptr));
            if (fontSize > 0)
                gtk_image_set_pixel_size(GTK_IMAGE(image), int(fontSize));
            gtk_button_set_child(button, image);
            // A button that showed text is named by that label (GTK 4.10 on
            // relates the two) and keeps the relation when the label goes,
            // which would leave it named by nothing: it takes its own name.
            gtk_accessible_reset_relation(GTK_ACCESSIBLE(button), GTK_ACCESSIBLE_RELATION_LABELLED_BY);
        } else {
            gtk_button_set_label(button, glyph ? glyph->accessibleName : content.c_str());
        }
        if (glyph && accessibleName.empty()) {
            gtk_accessible_update_property(GTK_ACCESSIBLE(Widget()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                           glyph->accessibleName, -1);
            if (!HasToolTip())
                SetToolTip(glyph->accessibleName);
        }
    }

    std::string content;
    bool iconFont = false;
    // Zero means no size was set, and the icon then keeps the toolkit's default size.
    double fontSize = 0;
    foundation::Event<foundation::Object const&, RoutedEventArgs const&> click;
};

Button::Button() : Handle(std::make_shared<ButtonImpl>()) {}

std::string Button::Content() const
{
    return ImplOf(*this).content;
}

void Button::Content(std::string_view content) const
{
    ImplOf(*this).content = std::string(content);
    ImplOf(*this).ShowContent();
}

void Button::FontFamily(ui::FontFamily const& family) const
{
    auto& impl = ImplOf(*this);
    impl.iconFont = family.IsIconFont();
    // The icon font is not written as a style: its glyphs are drawn as theme icons, so the family
    // need not be installed.
    if (!impl.iconFont)
        impl.SetStyle("font-family", "\"" + family.Source() + "\"");
    impl.ShowContent();
}

void Button::FontSize(double size) const
{
    auto& impl = ImplOf(*this);
    impl.fontSize = size;
    // The fraction is cut off, here and for the icon alike: 14.6 gives "14px" and a 14 pixel icon.
    impl.SetStyle("font-size", std::to_string(int(size)) + "px");
    impl.ShowContent();
}

void Button::Padding(Thickness const& padding) const
{
    ImplOf(*this).SetPadding(padding);
}

void Button::Background(SolidColorBrush const& brush) const
{
    auto& impl = ImplOf(*this);
    impl.SetStyle("background", brush.CssValue());
    // A shadow set by the theme would otherwise still be drawn around the plain background.
    impl.SetStyle("box-shadow", "none");
}

void Button::BorderThickness(Thickness const& thickness) const
{
    auto& impl = ImplOf(*this);
    // CSS treats the border width as zero while the style is none, so the style has to be set too.
    impl.SetStyle("border-style", "solid");
    impl.SetStyle("border-width", FrameworkElementImpl::CssBox(thickness));
}

foundation::event_token Button::Click(RoutedEventHandler const& handler) const
{
    return ImplOf(*this).click.Add(handler);
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::ButtonImpl, platform::ui::FrameworkElement>;
