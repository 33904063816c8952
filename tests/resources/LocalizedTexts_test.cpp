// The shell's own texts as the bundle and the seed catalogue give them, in every language of the
// bundle: each label's text fits its width in its font (measured with the metrics the label draws
// with) and stays clear of the buttons beside it; the product sheet's buttons and About's legal
// line come from the "AppsBox" table; the game's title word names the app as the catalogue does.

#include "tests/resources/CatalogueSeedFixture.h"

#include "game/AppKey.h"
#include "platform/Bundle.h"
#include "platform/Reachability.h"
#include "platform/Settings.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/ViewItem.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/screens/AboutViewController.h"
#include "shell/screens/CarScrollView.h"
#include "shell/screens/StoreProductViewController.h"
#include "shell/services/AppsBoxStrings.h"
#include "shell/views/MyUIButton.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/support/AudioFixture.h"
#include "tests/support/SourceDir.h"

#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QStyleOptionFrame>

#include <fstream>
#include <map>
#include <set>

namespace {

class LocalizedTexts : public CatalogueSeed {
protected:
    void SetUp() override
    {
        CatalogueSeed::SetUp();
        ensureUIApplication();
        prepareAudioTestEnvironment();
        setMainScreenScale(1);
        MainLoop::install(&loop);
        Bundle::resetMainBundle();
        Settings::resetStandardSettings();
        Settings::standardSettings().setString("http://127.0.0.1:9/%@", ClientHelper::kServerTemplateKey);
        Reachability::setProbe([] { return Reachability::Statuses { NetworkStatus::NotReachable, NetworkStatus::NotReachable }; });
    }
    void TearDown() override
    {
        loop.advance(10);
        Reachability::setProbe({});
        MainLoop::install(nullptr);
        Settings::resetStandardSettings();
        Bundle::resetMainBundle();
        CatalogueSeed::TearDown();
    }

    /// Runs check once in each language of the bundle, with that language preferred.
    template <class Check> void inEveryLanguage(Check check)
    {
        const std::vector<std::string> languages = Bundle(APPBOX_BUNDLE_DIR).localizations();
        ASSERT_EQ(languages.size(), 4u);
        for (const std::string& lang : languages) {
            ScopedEnv preferred { "APPBOX_LANGUAGES", lang };
            Bundle::resetMainBundle();
            language = lang;
            check(lang);
        }
    }

    ManualMainLoop loop;
    ScopedEnv bundle { "APPBOX_BUNDLE", APPBOX_BUNDLE_DIR };
};

void collectLabels(UIView* view, std::vector<UILabel*>& labels)
{
    if (auto* label = dynamic_cast<UILabel*>(view))
        labels.push_back(label);
    for (const Ref<UIView>& child : view->subviews())
        collectLabels(child.get(), labels);
}

std::vector<UILabel*> labelsIn(UIView* view)
{
    std::vector<UILabel*> labels;
    collectLabels(view, labels);
    return labels;
}

/// The width of the label's text in its font, measured as the label measures it when it draws.
qreal textWidth(const UILabel& label)
{
    return QFontMetricsF(qFont(label.font())).horizontalAdvance(QString::fromStdString(label.text()));
}

/// Where the label's one line of text lies in its superview: placed by its alignment, one line
/// high and centred vertically, as the label draws it.
CGRect textFrame(const UILabel& label)
{
    const CGRect frame = label.frame();
    const float width = static_cast<float>(textWidth(label));
    const float height = static_cast<float>(QFontMetricsF(qFont(label.font())).lineSpacing());
    float x = frame.origin.x;
    if (label.textAlignment() == UITextAlignment::Center)
        x += (frame.size.width - width) / 2;
    else if (label.textAlignment() == UITextAlignment::Right)
        x += frame.size.width - width;
    return CGRectMake(x, frame.origin.y + (frame.size.height - height) / 2, width, height);
}

/// Why a one-line label's text is not seen whole: cut to its width, or running under a button
/// beside it; "" when it is seen whole.
std::string misfit(const UILabel& label)
{
    if (label.text().empty() || label.numberOfLines() != 1)
        return {};
    if (textWidth(label) > label.bounds().size.width)
        return "\"" + label.text() + "\" is " + std::to_string(textWidth(label)) + " wide in a label of "
            + std::to_string(label.bounds().size.width);
    for (const Ref<UIView>& sibling : label.superview()->subviews())
        if (dynamic_cast<UIButton*>(sibling.get()) && CGRectIntersectsRect(textFrame(label), sibling->frame()))
            return "\"" + label.text() + "\" runs under a button";
    return {};
}

/// The line edit that a text field embeds.
QLineEdit* lineEditOf(UITextField& field)
{
    for (QGraphicsItem* child : field.item()->childItems())
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(child))
            return qobject_cast<QLineEdit*>(proxy->widget());
    return nullptr;
}

/// The width the line edit gives its placeholder: its contents rectangle in its style, less its
/// text margins and the two pixels it keeps clear at either end.
qreal placeholderRoom(QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return contents.marginsRemoved(edit.textMargins()).width() - 2 * 2;
}

TEST_F(LocalizedTexts, AboutTextsFitTheirLabelsAndThePlaceholderItsField)
{
    inEveryLanguage([&](const std::string& lang) {
        auto about = makeRef<AboutViewController>();
        const std::vector<UILabel*> labels = labelsIn(about->view());
        EXPECT_EQ(labels.size(), 5u) << lang;
        for (UILabel* label : labels)
            EXPECT_EQ(misfit(*label), "") << lang;

        QLineEdit* edit = lineEditOf(*about->email());
        ASSERT_NE(edit, nullptr);
        const QString placeholder = edit->placeholderText();
        EXPECT_FALSE(placeholder.isEmpty()) << lang;
        EXPECT_LE(QFontMetricsF(edit->font()).horizontalAdvance(placeholder), placeholderRoom(*edit))
            << lang << ": \"" << placeholder.toStdString() << "\" is cut";
    });
}

TEST_F(LocalizedTexts, DetailPanelsShowWholeTextsClearOfTheirButtons)
{
    inEveryLanguage([&](const std::string& lang) {
        for (int box : { 1, 13 }) {
            for (int type : { 2, 3, 4, 5, 8, 9, 10, 11 }) {
                const std::vector<Ref<SingleApp>> rows = store.getDataFromLocal(lang, box, type);
                if (rows.empty())
                    continue;
                auto host = makeRef<UIView>(CGRectMake(0, 0, 480, 320));
                auto car = makeRef<UIView>(CGRectMake(0, 0, 400, 320));
                host->addSubview(car.get());
                auto strip = makeRef<CarScrollView>(CGRectMake(20.5f, 109.5f, 312, 102), rows);
                car->addSubview(strip.get());
                for (const Ref<SingleApp>& row : rows) {
                    auto logo = makeRef<MyUIButton>(CGRectZero);
                    logo->setTag(row->appID());
                    strip->buttonPressShow(logo.get());
                    ASSERT_NE(strip->appDetailView(), nullptr) << lang << " " << row->appName();
                    const std::vector<UILabel*> labels = labelsIn(strip->appDetailView());
                    EXPECT_EQ(labels.size(), 4u);
                    for (UILabel* label : labels)
                        EXPECT_EQ(misfit(*label), "") << lang << " panel of " << row->appName();
                    strip->closeDetailView(nullptr);
                }
            }
        }
    });
}

TEST_F(LocalizedTexts, ProductSheetTextsFitAndItsButtonsComeFromTheStringsTable)
{
    std::map<std::string, std::set<std::string>> buttons; // language -> the buttons' titles
    inEveryLanguage([&](const std::string& lang) {
        auto sheet = makeRef<StoreProductViewController>();
        bool loaded = false;
        sheet->loadProductWithParameters(600000101, [&](bool ok, const std::string&) { loaded = ok; });
        loop.runPending();
        ASSERT_TRUE(loaded) << lang;
        for (UILabel* label : labelsIn(sheet->view())) {
            EXPECT_EQ(misfit(*label), "") << lang;
            if (dynamic_cast<UIButton*>(label->superview()))
                buttons[lang].insert(label->text());
        }
        EXPECT_EQ(buttons[lang], (std::set<std::string> { appsBoxString("productStore"), appsBoxString("productDone") }))
            << lang;
    });
    for (const auto& [lang, titles] : buttons) {
        if (lang == "en")
            continue;
        for (const std::string& title : titles)
            EXPECT_EQ(buttons["en"].count(title), 0u) << lang << " shows the English \"" << title << "\"";
    }
}

TEST_F(LocalizedTexts, AboutLegalLineComesFromTheStringsTable)
{
    std::map<std::string, std::string> lines; // language -> the legal line
    inEveryLanguage([&](const std::string& lang) {
        auto about = makeRef<AboutViewController>();
        for (UILabel* label : labelsIn(about->view()))
            if (CGRectEqualToRect(label->frame(), CGRectMake(50, 300, 400, 20)))
                lines[lang] = label->text();
        EXPECT_FALSE(lines[lang].empty()) << lang;
        EXPECT_EQ(lines[lang], appsBoxString("nimboloLegal")) << lang;
    });
    for (const auto& [lang, line] : lines)
        EXPECT_TRUE(lang == "en" || line != lines["en"]) << lang << " shows the English \"" << line << "\"";
}

/// The texts of the row named name in words.tsv, by language.
std::map<std::string, std::string> wordTexts(const std::string& name)
{
    const char* const languages[] = { "en", "zh-Hans", "zh-Hant", "ja" }; // the file's text columns
    std::ifstream in(std::string(kAppBoxSourceDir) + "/resources/words.tsv");
    std::map<std::string, std::string> texts;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() == 6 && cells[0] == name)
            for (int i = 0; i < 4; ++i)
                texts[languages[i]] = cells[2 + i];
    }
    return texts;
}

TEST_F(LocalizedTexts, TitleWordNamesTheGameAsTheCatalogueDoes)
{
    const std::map<std::string, std::string> title = wordTexts("word");
    const std::string key = ownApplicationKey(Bundle(APPBOX_BUNDLE_DIR));
    inEveryLanguage([&](const std::string& lang) {
        ASSERT_TRUE(title.count(lang)) << lang;
        EXPECT_EQ(store.getDataFromLocalByKeyAndLanguage(key, lang)->appShortName(), title.at(lang)) << lang;
    });
}

} // namespace
