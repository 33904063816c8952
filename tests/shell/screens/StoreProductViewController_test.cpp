// The product sheet stand-in over a fixture catalogue: products found by store id, completions on a
// later main-loop turn, the store button and Done.
#include "shell/screens/StoreProductViewController.h"

#include "platform/URLOpener.h"
#include "platform/ui/UIButton.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/shell/DataBaseUtilFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Counts finish calls so the Done test can require exactly one.
struct FinishRecorder : StoreProductViewControllerDelegate {
    int finished = 0;
    void productViewControllerDidFinish(StoreProductViewController*) override { ++finished; }
};

class StoreSheetTest : public CatalogueTest {
protected:
    // The manual loop lets a test see that completions wait for runPending; the launcher records
    // addresses and returns true instead of opening them.
    void SetUp() override {
        CatalogueTest::SetUp();
        ensureUIApplication();
        MainLoop::install(&loop);
        URLOpener::setLauncher([this](const std::string& url) { return opened.push_back(url), true; });
        // The products differ by language and address: 123 is English with a web address, 124
        // English with a file address, 125 Japanese.
        insertApp("appName, appLanguage, storeID, appUrl", {"Farm", "en", "123", "https://store.example/app/id123"});
        insertApp("appName, appLanguage, storeID, appUrl", {"Trick", "en", "124", "file:///etc/passwd"});
        insertApp("appName, appLanguage, storeID, appUrl", {"Ferme", "ja", "125", "https://store.example/app/id125"});
    }
    void TearDown() override {
        // Runs any pending completions before the loop and launcher are taken away.
        loop.advance(1);
        URLOpener::setLauncher({});
        MainLoop::install(nullptr);
        CatalogueTest::TearDown();
    }
    /// Loads storeID on a new sheet: the result, or nothing when the completion has not run.
    std::optional<bool> load(StoreProductViewController* sheet, int64_t storeID, bool runLoop = true) {
        std::optional<bool> result;
        // The completion writes result by reference, so an empty result after the call proves it
        // was deferred to a later loop turn.
        sheet->loadProductWithParameters(storeID, [&result](bool ok, const std::string&) { result = ok; });
        EXPECT_FALSE(result.has_value()) << "the completion never runs inside the call";
        if (runLoop) loop.runPending();
        return result;
    }

    ManualMainLoop loop;
    std::vector<std::string> opened;
};

// Only 123 loads: 124 has no web address, 125 is in another language, and 999 and 0 match no
// product.
TEST_F(StoreSheetTest, LoadsOnlyAProductOfTheLanguageWithAWebStoreAddress) {
    struct Case { int64_t id; bool loads; };
    for (Case c : {Case{123, true}, Case{124, false}, Case{125, false}, Case{999, false}, Case{0, false}}) {
        Ref<StoreProductViewController> sheet = makeRef<StoreProductViewController>();
        EXPECT_EQ(load(sheet.get(), c.id), std::optional<bool>(c.loads)) << c.id;
        EXPECT_EQ(sheet->product() != nullptr, c.loads) << c.id;
    }
}

TEST_F(StoreSheetTest, StoreButtonOpensTheStorePageAndDoneTellsTheDelegate) {
    Ref<StoreProductViewController> sheet = makeRef<StoreProductViewController>();
    FinishRecorder delegate;
    sheet->setDelegate(&delegate);
    ASSERT_EQ(load(sheet.get(), 123), std::optional<bool>(true));
    std::vector<UIButton*> buttons;
    // The test relies on subview order: the first button opens the store, the second is Done.
    for (const Ref<UIView>& v : sheet->view()->subviews())
        if (auto* b = dynamic_cast<UIButton*>(v.get())) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 2u);
    buttons[0]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/app/id123"});
    buttons[1]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(delegate.finished, 1);
}

}  // namespace
