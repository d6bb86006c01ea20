// A built scene as screen readers, the reading aloud and keyboard players meet it: the
// accessibility tree Qt builds from the window, the names from say records and picture files,
// what is read aloud and when, and Enter in a field pressing the button that checks it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextToSpeech>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "interaction/ReadAloud.h"
#include "platform/Speech.h"
#include "scene/Builders.h"
#include "scene/SpokenNames.h"
#include "session/Keyboard.h"
#include "support/SceneFixture.h"

namespace velmora {
namespace {
using namespace velmora::testing;

QAccessibleInterface* TreeOf(const QtMainWindow& window) {
    return QAccessible::queryAccessibleInterface(window.widget());
}

// The window's children as readers list them: role and name.
std::vector<std::pair<QAccessible::Role, std::string>> ChildrenOf(const QtMainWindow& window) {
    std::vector<std::pair<QAccessible::Role, std::string>> result;
    QAccessibleInterface* root = TreeOf(window);
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        result.emplace_back(child->role(), child->text(QAccessible::Name).toStdString());
    }
    return result;
}

// A small quiz: two pictures (one named by a say record), a shape, a list, a text of two lines,
// a text named as a whole, a hidden picture and a hidden text for scripts to show, an answer
// field and two buttons, the first checking the field.
struct QuizScene : ::testing::Test {
    SceneFixture scene;
    RecordingSpeech speech;

    QuizScene() {
        TempDir& dir = scene.dir;
        dir.writePicture("sun.png", 40, 40, 0x00FFFF);
        dir.writePicture("red_star.png", 40, 40, 0x0000FF);
        dir.writePicture("check.png", 80, 40, 0x00FF00);
        dir.writePicture("go.png", 80, 40, 0xFF0000);
        dir.writeLines(
            "allbackpictures.txt",
            {"*picture1*name*sun.png#", "*picture1*say*The sun#", "*picture1*topinpixels*10#",
             "*picture2*name*red_star.png#", "*picture2*topinpixels*10#", "*picture3*name*sun.png#",
             "*picture3*say*A second sun#", "*picture3visible*no# ", "*shape1*form*circle#",
             "*shape1*widthinpixels*30#"});
        dir.writeLines("allbacktexts.txt",
                       {"*list1*string1*Hints#", "*list1*say*The hints#", "*list1*topinpixels*400#",
                        "*text1*string1*Second line down#", "*text1*string2*and its next line#",
                        "*text1*topinpixels*200#", "*text2*string1*The title#",
                        "*text2*string2*Words the say record covers#", "*text2*say*The quiz#",
                        "*text2*topinpixels*50#", "*text3*string1*Well done#",
                        "*text3*topinpixels*300#", "*text3visible*no# "});
        dir.writeLines("alltextwindows.txt",
                       {"*textwindow1*topinpixels*350#", "*textwindow1*say*Your answer#",
                        "*textwindow1*rightanswer*keyboard#"});
        dir.writeLines("allbuttons.txt",
                       {"*button1*name*go.png#", "*button1*click*#pause 0^",
                        "*button2*name*check.png#", "*button2*say*Check the answer#",
                        "*button2*click*textwindow1#checktext^text3&visible+picture3=visible~"});
        scene.game.attachSpeech(speech);
        scene.run([&] { BuildMainScene(scene.game); });
        ConnectKeyboard(scene.game, scene.window);
    }

    QAccessibleInterface* tree() const { return TreeOf(scene.window); }
    std::vector<std::pair<QAccessible::Role, std::string>> children() const {
        return ChildrenOf(scene.window);
    }
    QAccessibleInterface* childNamed(const std::string& name) const {
        QAccessibleInterface* root = tree();
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(QAccessible::Name).toStdString() == name)
                return root->child(i);
        return nullptr;
    }
};

TEST_F(QuizScene, TheTreeListsWhatIsVisibleInCreationOrderWithRolesAndNames) {
    ASSERT_TRUE(scene.errors.empty()) << scene.errors.front();
    using R = QAccessible::Role;
    const std::vector<std::pair<QAccessible::Role, std::string>> expected{
        {R::Graphic, "The sun"},
        {R::Graphic, "red_star"},  // no say record: the picture's file name
                                   // the shape, without a name, is decoration: left out
        {R::List, "The hints"},
        {R::StaticText, "Second line down"},
        {R::StaticText, "and its next line"},
        {R::StaticText, "The quiz"},  // a text with a say record is one static text
        {R::EditableText, "Your answer"},
        {R::PushButton, "go"},
        {R::PushButton, "Check the answer"},
    };
    EXPECT_EQ(children(), expected);
}

TEST_F(QuizScene, PressingAButtonThroughTheTreeRunsItsScript) {
    QAccessibleInterface* check = childNamed("Check the answer");
    ASSERT_NE(check, nullptr);
    QAccessibleActionInterface* actions = check->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The empty answer is wrong: the failure branch shows picture 3, which joins the tree.
    EXPECT_NE(childNamed("A second sun"), nullptr);
    EXPECT_EQ(childNamed("Well done"), nullptr);
    EXPECT_EQ(childNamed("The sun")->actionInterface(), nullptr) << "a picture has no action";
}

TEST_F(QuizScene, TheFocusedButtonIsReportedAsFocused) {
    scene.window.keyPress(Key::BackTab);
    QAccessibleInterface* check = childNamed("Check the answer");
    EXPECT_TRUE(check->state().focused);
    EXPECT_TRUE(check->state().focusable);
    EXPECT_EQ(tree()->focusChild(), check);
    EXPECT_FALSE(childNamed("go")->state().focused);
}

TEST_F(QuizScene, ADestroyedControlLeavesNoDanglingInterface) {
    QAccessibleInterface* title = childNamed("The quiz");
    ASSERT_NE(title, nullptr);
    const QAccessible::Id id = QAccessible::uniqueId(title);
    scene.window.destroy(*scene.window.find("TLine2"));
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    EXPECT_EQ(childNamed("The quiz"), nullptr);
}

// The scene both players are held to (tests/support/reader_scene.json): the web page's elements
// for readers must give what this tree gives, so the expected trees live in one file that
// tests/web/readers.js reads too.
struct SharedReaderScene : ::testing::Test {
    SceneFixture scene;
    QJsonObject shared;

    SharedReaderScene() {
        QFile file(VELMORA_SOURCE_DIR "/tests/support/reader_scene.json");
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("reader_scene.json is missing");
        shared = QJsonDocument::fromJson(file.readAll()).object();
        for (const QJsonValue picture : shared["pictures"].toArray()) {
            const QJsonArray size = picture.toArray();
            scene.dir.writePicture(size[0].toString().toStdString(), size[1].toInt(),
                                   size[2].toInt(), 0x808080);
        }
        const QJsonObject files = shared["files"].toObject();
        for (auto file = files.begin(); file != files.end(); ++file) {
            std::vector<std::string> lines;
            for (const QJsonValue line : file.value().toArray())
                lines.push_back(line.toString().toStdString());
            scene.dir.writeLines(file.key().toStdString(), lines);
        }
        scene.run([&] { BuildMainScene(scene.game); });
    }

    // A tree of the file in Qt's roles.
    static std::vector<std::pair<QAccessible::Role, std::string>> treeOf(const QJsonValue& nodes) {
        const std::map<QString, QAccessible::Role> roles{{"StaticText", QAccessible::StaticText},
                                                         {"Graphic", QAccessible::Graphic},
                                                         {"PushButton", QAccessible::PushButton},
                                                         {"Field", QAccessible::EditableText},
                                                         {"List", QAccessible::List}};
        std::vector<std::pair<QAccessible::Role, std::string>> tree;
        for (const QJsonValue node : nodes.toArray())
            tree.emplace_back(roles.at(node[0].toString()), node[1].toString().toStdString());
        return tree;
    }
};

TEST_F(SharedReaderScene, TheTreeIsTheOneBothPlayersGive) {
    ASSERT_TRUE(scene.errors.empty()) << scene.errors.front();
    EXPECT_EQ(ChildrenOf(scene.window), treeOf(shared["tree"]));
    for (const QJsonValue press : shared["presses"].toArray()) {
        QAccessibleInterface* root = TreeOf(scene.window);
        QAccessibleInterface* button = nullptr;
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(QAccessible::Name) == press["button"].toString())
                button = root->child(i);
        ASSERT_NE(button, nullptr) << press["button"].toString().toStdString();
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(ChildrenOf(scene.window), treeOf(press["tree"]))
            << "after " << press["button"].toString().toStdString() << " is pressed";
    }
}

TEST_F(QuizScene, EnterInTheFieldPressesTheButtonThatChecksIt) {
    scene.as<EditControl>("TW0")->setText("Keyboard!");
    scene.window.setFocus(scene.control("TW0"));
    scene.window.keyPress(Key::Enter);
    EXPECT_TRUE(scene.control("TLine4")->visible()) << "the right answer shows text 3";
    EXPECT_FALSE(scene.control("RIS2")->visible());
}

TEST_F(QuizScene, EnterInAFieldNoVisibleButtonChecksDoesNothing) {
    scene.control("Nazhimalka2")->setVisible(false);
    scene.as<EditControl>("TW0")->setText("keyboard");
    scene.window.setFocus(scene.control("TW0"));
    scene.window.keyPress(Key::Enter);
    EXPECT_FALSE(scene.control("TLine4")->visible());
    EXPECT_FALSE(scene.control("RIS2")->visible());
}

TEST_F(QuizScene, NothingIsReadWhileReadingAloudIsOff) {
    ReadScene(scene.game);
    scene.window.keyPress(Key::Tab);
    EXPECT_TRUE(speech.log.empty());
    EXPECT_TRUE(scene.game.spokenLog.empty());
}

TEST_F(QuizScene, SwitchedOnTheVisibleTextsAreReadTopToBottom) {
    SetReadingAloud(scene.game, true);
    // Text 2 (top 50) above text 1 (top 200); hidden text 3 is not read.
    EXPECT_EQ(speech.log, (std::vector<std::string>{"say: The quiz", "say: Second line down",
                                                    "say: and its next line"}));
    EXPECT_EQ(scene.game.spokenLog.size(), 3u);
}

TEST_F(QuizScene, ShownByAScriptAPictureOrTextIsRead) {
    SetReadingAloud(scene.game, true);
    speech.log.clear();
    scene.window.pressButton(*scene.as<ImageControl>("Nazhimalka2"));  // wrong: picture 3
    scene.as<EditControl>("TW0")->setText("keyboard");
    scene.window.pressButton(*scene.as<ImageControl>("Nazhimalka2"));  // right: text 3
    scene.window.pressButton(*scene.as<ImageControl>("Nazhimalka2"));  // already shown
    EXPECT_EQ(speech.log, (std::vector<std::string>{"say: A second sun", "say: Well done"}));
}

TEST_F(QuizScene, AControlTakingTheFocusCutsShortWhatIsReadAndSaysItsName) {
    SetReadingAloud(scene.game, true);
    speech.log.clear();
    scene.window.keyPress(Key::Tab);
    scene.window.keyPress(Key::Tab);
    scene.window.keyPress(Key::Tab);
    EXPECT_EQ(speech.log, (std::vector<std::string>{"stop", "say: Your answer", "stop", "say: go",
                                                    "stop", "say: Check the answer"}));
}

TEST_F(QuizScene, SwitchedOffReadingStops) {
    SetReadingAloud(scene.game, true);
    speech.log.clear();
    SetReadingAloud(scene.game, false);
    scene.window.keyPress(Key::Tab);
    EXPECT_EQ(speech.log, std::vector<std::string>{"stop"});
}

// Decoration, as a web page's image with an empty alt text: a shape without a say record is
// not in the tree at all, neither as a child nor under the pointer; one with a say record is.
TEST(ReaderTree, NamelessShapesAreDecorationAndLeftOut) {
    SceneFixture scene;
    scene.dir.writeLines("allbackpictures.txt",
                         {"*shape1*form*ellipse#", "*shape1*widthinpixels*60#",
                          "*shape1*heightinpixels*40#", "*shape2*form*circle#",
                          "*shape2*leftinpixels*100#", "*shape2*widthinpixels*40#",
                          "*shape2*say*A red ball#", "*shape3*form*square#",
                          "*shape3*leftinpixels*200#", "*shape3*widthinpixels*40#",
                          "*shape3*say*#"});
    scene.run([&] { BuildMainScene(scene.game); });
    ASSERT_TRUE(scene.errors.empty()) << scene.errors.front();
    using R = QAccessible::Role;
    const std::vector<std::pair<QAccessible::Role, std::string>> expected{
        {R::Graphic, "A red ball"}};  // an empty say record names nothing: shape 3 is left out
    EXPECT_EQ(ChildrenOf(scene.window), expected);

    QAccessibleInterface* root = TreeOf(scene.window);
    const QPoint origin = scene.window.widget()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(root->childAt(origin.x() + 30, origin.y() + 20), nullptr) << "shape 1's middle";
    QAccessibleInterface* ball = root->childAt(origin.x() + 120, origin.y() + 20);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(root->indexOfChild(ball), 0);
}

TEST(SpokenNames, SayRecordsAndPictureFileNames) {
    TempDir dir;
    dir.writeLines("allbuttons.txt", {"*button1*say*  Check the answer  #", "*button11*say*Eleven#",
                                      "*button2say*no asterisk#"});
    const std::vector<std::pair<std::string, std::string>> records{
        {"*button1", "Check the answer"},  // blanks around the value go, as for every record
        {"*button11", "Eleven"},           // button 1's key is not found in button 11's
        {"*button2", ""},                  // the key needs its asterisk
        {"*button3", ""},
    };
    for (const auto& [prefix, name] : records)
        EXPECT_EQ(ReadSpokenName(dir.file("allbuttons.txt"), prefix), name) << prefix;
    EXPECT_EQ(ReadSpokenName(dir.file("missing.txt"), "*button1"), "");

    const std::vector<std::pair<std::string, std::string>> stems{
        {"red_star.png", "red_star"},   {"pictures\\star.bmp", "star"}, {"pictures/a.b.png", "a.b"},
        {"noextension", "noextension"}, {".hidden", ".hidden"},
    };
    for (const auto& [file, stem] : stems) EXPECT_EQ(PictureFileStem(file), stem) << file;
}

// The real engine, once, to prove the wiring; the tests above use the recording fake. On a
// machine without a sound output flite still makes the speech, and only playing it fails.
TEST(SystemSpeech, FliteTakesTheTextsAndSpeaksThemOrHasNoSoundOutput) {
    if (!QTextToSpeech::availableEngines().contains("flite"))
        GTEST_SKIP() << "the flite speech plugin is not installed";
    const std::unique_ptr<SpeechOutput> speech = createSystemSpeech("flite");
    ASSERT_TRUE(speech->available());
    for (const char* text : {"Check the answer", "Give up"}) {
        speech->say(text);
        QElapsedTimer timer;
        timer.start();
        while (speech->busy() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_FALSE(speech->busy()) << text << ": said, or given up, within the bound";
        const std::string problem = speech->problem();
        EXPECT_TRUE(problem.empty() || problem.starts_with("no sound output")) << problem;
    }
}

}  // namespace
}  // namespace velmora
