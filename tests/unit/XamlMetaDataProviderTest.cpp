#include "app/XamlMetaDataProvider.h"

#include <gtest/gtest.h>

namespace QuorviBrowser {
namespace {

TEST(XamlMetaDataProvider, KnowsThePageAndItsTwoPlatformBaseTypes)
{
    XamlMetaDataProvider provider;
    auto page = provider.GetXamlType("QuorviBrowser.MainPage");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->FullName(), "QuorviBrowser.MainPage");
    EXPECT_TRUE(page->IsConstructible());
    ASSERT_TRUE(page->BaseType());
    EXPECT_EQ(page->BaseType()->FullName(), "Windows.UI.Xaml.Controls.Page");
    EXPECT_EQ(page->GetMember("Content"), nullptr);

    for (char const* name : {"Windows.UI.Xaml.Controls.Page", "Windows.UI.Xaml.Controls.UserControl"}) {
        auto type = provider.GetXamlType(name);
        ASSERT_TRUE(type) << name;
        EXPECT_EQ(type->FullName(), name);
        EXPECT_FALSE(type->IsConstructible()) << name;
    }
}

TEST(XamlMetaDataProvider, AnswersNothingForNamesItDoesNotHold)
{
    XamlMetaDataProvider provider;
    for (char const* name :
         {"", "QuorviBrowser.mainpage", "QuorviBrowser.MainPage ", "Windows.UI.Xaml.Controls.Button", "MainPage"})
        EXPECT_EQ(provider.GetXamlType(name), nullptr) << "'" << name << "'";
    EXPECT_EQ(provider.GetXamlType(ui::TypeName{"Nope", ui::TypeKind::Custom}), nullptr);
    EXPECT_TRUE(provider.GetXmlnsDefinitions().empty());
}

TEST(XamlMetaDataProvider, RemembersEachAnswerByNameAndByType)
{
    XamlMetaDataProvider provider;
    auto byName = provider.GetXamlType("QuorviBrowser.MainPage");
    EXPECT_EQ(provider.GetXamlType("QuorviBrowser.MainPage"), byName);
    auto byType = provider.GetXamlType(byName->UnderlyingType());
    EXPECT_EQ(byType, byName);
    EXPECT_EQ(byName->BaseType(), provider.GetXamlType("Windows.UI.Xaml.Controls.Page"));

    // Types match by identity: the same name as another kind is another type.
    EXPECT_EQ(provider.GetXamlType(ui::TypeName{"QuorviBrowser.MainPage", ui::TypeKind::Metadata}), nullptr);

    XamlMetaDataProvider fresh;
    auto firstByType = fresh.GetXamlType(ui::TypeName{"QuorviBrowser.MainPage", ui::TypeKind::Custom});
    ASSERT_TRUE(firstByType);
    EXPECT_EQ(fresh.GetXamlType("QuorviBrowser.MainPage"), firstByType);
}

} // namespace
} // namespace QuorviBrowser
