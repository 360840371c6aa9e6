/*
 * Places child elements in a GTK grid. Row and column definitions are only collected; they take
 * effect in Attach, which reads them together with the child's attached values and tells a child
 * in a star track to expand. Definitions and attached values therefore have to be set before the
 * child is added, since changing them later does not move or resize it.
 */
#include "platform/ui/Grid.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ui/PanelImpl.h"

#include <gtk/gtk.h>

namespace platform::ui {

struct GridImpl final : PanelImpl {
    static constexpr char const* HandleName = "grid";
    GridImpl() : PanelImpl(gtk_grid_new()) {}
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.Grid"; }

    void Attach(FrameworkElementImpl& child) override
    {
        GtkWidget* widget = child.Widget();
        // GTK gives spare space to the tracks whose children expand. With the columns Auto and
        // Star, a child in column 1 expands sideways and one in column 0 is left as it is. Only
        // the first column of a span is looked at.
        if (IsStar(rows, child.gridRow))
            gtk_widget_set_vexpand(widget, TRUE);
        if (IsStar(columns, child.gridColumn))
            gtk_widget_set_hexpand(widget, TRUE);
        // GTK needs a span of at least 1, so 0 or less becomes 1. A child takes up one row.
        gtk_grid_attach(GTK_GRID(Widget()), widget, child.gridColumn, child.gridRow, std::max(1, child.gridColumnSpan),
                        1);
    }

    static bool IsStar(std::vector<GridLength> const& definitions, int index)
    {
        // A track without a definition counts as Auto. The sign is tested first because a negative
        // index would turn into a huge unsigned number.
        return index >= 0 && std::size_t(index) < definitions.size() &&
               definitions[std::size_t(index)] == GridLength::Star;
    }

    std::vector<GridLength> rows;
    std::vector<GridLength> columns;
};

namespace {

FrameworkElementImpl& ElementOf(FrameworkElement const& element)
{
    return static_cast<FrameworkElementImpl&>(*element.Impl());
}

} // namespace

Grid::Grid() : Handle(std::make_shared<GridImpl>()) {}

void Grid::AddRowDefinition(GridLength height) const
{
    ImplOf(*this).rows.push_back(height);
}

void Grid::AddColumnDefinition(GridLength width) const
{
    ImplOf(*this).columns.push_back(width);
}

void Grid::RowSpacing(double spacing) const
{
    // The spacing must not be negative, as it becomes an unsigned number. Fractions are cut off:
    // 7.9 gives 7.
    gtk_grid_set_row_spacing(GTK_GRID(ImplOf(*this).Widget()), guint(spacing));
}

void Grid::ColumnSpacing(double spacing) const
{
    gtk_grid_set_column_spacing(GTK_GRID(ImplOf(*this).Widget()), guint(spacing));
}

void Grid::Padding(Thickness const& padding) const
{
    ImplOf(*this).SetPadding(padding);
}

UIElementCollection Grid::Children() const
{
    return UIElementCollection(_impl, ImplOf(*this).children);
}

void Grid::SetRow(FrameworkElement const& element, int row)
{
    ElementOf(element).gridRow = row;
}

void Grid::SetColumn(FrameworkElement const& element, int column)
{
    ElementOf(element).gridColumn = column;
}

void Grid::SetColumnSpan(FrameworkElement const& element, int span)
{
    ElementOf(element).gridColumnSpan = span;
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::GridImpl, platform::ui::FrameworkElement>;
