// Checking typed answers against the right-answer records of "alltextwindows.txt".
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <ostream>
#include <string>
#include <vector>

#include "interaction/AnswerCheck.h"
#include "interaction/ScriptScene.h"
#include "scene/Builders.h"

namespace velmora {
namespace {

using testing::RecordingScene;
using testing::SceneFixture;

// Code page 1251 spellings.
const std::string Moskva = "\xCC\xEE\xF1\xEA\xE2\xE0";  // Москва
const std::string MOSKVA = "\xCC\xCE\xD1\xCA\xC2\xC0";  // МОСКВА
const std::string moskva = "\xEC\xEE\xF1\xEA\xE2\xE0";  // москва
const std::string Mosk = "\xCC\xEE\xF1\xEA";            // Моск
const std::string yolka = "\xB8\xEB\xEA\xE0";           // ёлка
const std::string YOLKA = "\xA8\xCB\xCA\xC0";           // ЁЛКА
const std::string elka = "\xE5\xEB\xEA\xE0";            // елка
// Each dash is one code page 1251 byte. The rows for text windows 8 to 10 expect an en dash
// between blanks to fold like " - ", and the em dash to stay.
const std::string EnDash = "\x96";
const std::string EmDash = "\x97";

// One parameter row: the key given to EditCheck as its reference, the text put in the field, the
// expected verdict, and the reason shown when the verdict differs.
struct AnswerRow {
    std::string reference;
    std::string typed;
    bool right;
    const char* why;
};

// gtest finds this printer by argument-dependent lookup and uses it to name a failing row by its
// key and typed text, rather than by the struct's raw bytes.
void PrintTo(const AnswerRow& row, std::ostream* os) {
    *os << row.reference << " \"" << row.typed << "\"";
}

class AnswerCheckTest : public ::testing::TestWithParam<AnswerRow> {
  protected:
    // The parameterised fixture is rebuilt for every row, so each row writes the same answer file
    // into its own fresh scene directory.
    void SetUp() override {
        // Text window 2 has two right answers on separate lines. Windows 6 and 7 hold blanks or a
        // mark inside the record, which the rows expect no typed answer to equal. Window 11 lacks
        // the leading asterisk, 12 holds two records on one line, and 13 sits inside other text.
        const std::vector<std::string> records = {
            "*textwindow2*rightanswer*Paris#",
            "*textwindow2*rightanswer*City of Light#",
            "*textwindow3*rightanswer*" + Moskva + "#",
            "*textwindow4*rightanswer*" + yolka + "#",
            "*textwindow5*rightanswer*" + elka + "#",
            "*textwindow6*rightanswer* Paris #",
            "*textwindow7*rightanswer*Paris!#",
            "*textwindow1*rightanswer*Rock'n'roll#",
            "*textwindow8*rightanswer*Paris France#",
            "*textwindow9*rightanswer*Paris - France#",
            "*textwindow10*rightanswer*Lyon " + EnDash + " Nice#",
            "textwindow11*rightanswer*Oslo#",
            "*textwindow12*rightanswer*Paris# *textwindow12*rightanswer*Lutetia#",
            "a note *textwindow13*rightanswer*Bern# and more",
        };
        std::string bytes;
        for (const std::string& record : records) bytes += record + "\r\n";
        scene.dir.write("alltextwindows.txt", bytes);
    }

    RecordingScene scene;
};

// The field is always named TW0 whatever the row's key, so the verdict depends only on the
// reference passed to EditCheck and on the field's text.
TEST_P(AnswerCheckTest, TypedAnswerIsComparedLooselyWithEveryRecord) {
    const AnswerRow& row = GetParam();
    EditControl& field = scene.window.createEdit("TW0");
    field.setText(row.typed);

    EXPECT_EQ(EditCheck(scene.game, field, row.reference), row.right) << row.why;
    EXPECT_EQ(field.text(), row.typed) << "the check leaves the typed text alone";
}

// Worked example: "  PARIS!  " is trimmed to "PARIS!", loses the "!", folds to "paris" and equals
// the folded record "Paris". "city,   of light" loses its comma and its blanks collapse to one,
// giving "city of light". A typed answer is trimmed but the record " Paris " is not, so the rows
// expect neither "Paris" nor " Paris " to match it.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerCheckTest,
    ::testing::Values(
        // The records Paris and City of Light of text window 2.
        AnswerRow{"textwindow2", "Paris", true, "as recorded"},
        AnswerRow{"textwindow2", "paris", true, "case folded"},
        AnswerRow{"textwindow2", "  PARIS!  ", true, "blanks trimmed, \"!\" dropped"},
        AnswerRow{"textwindow2", "City of light.", true, "the full stop is dropped"},
        AnswerRow{"textwindow2", "city,   of light", true, "\",\" dropped, blanks collapsed"},
        AnswerRow{"textwindow2", "\"Paris\"", true, "quotation marks dropped"},
        AnswerRow{"textwindow2", "City-of-Light", false, "a hyphen between letters stays"},
        AnswerRow{"textwindow2", "Pari", false, "part of an answer"},
        AnswerRow{"textwindow2", "Paris France", false, "longer than an answer"},
        AnswerRow{"textwindow2", "", false, "no empty answer is recorded"},
        AnswerRow{"textwindow2", "   ", false, "blanks only are no answer"},
        AnswerRow{"textwindow2", "Lutetia", false, "text window 12's answer"},
        // Cyrillic letters fold too.
        AnswerRow{"textwindow3", Moskva, true, "as recorded"},
        AnswerRow{"textwindow3", MOSKVA, true, "Cyrillic capitals folded"},
        AnswerRow{"textwindow3", moskva + "!", true, "small letters and a mark"},
        AnswerRow{"textwindow3", Mosk, false, "part of an answer"},
        AnswerRow{"textwindow4", yolka, true, "as recorded"},
        AnswerRow{"textwindow4", YOLKA, true, "capital YO folds to small yo"},
        AnswerRow{"textwindow4", elka, false, "ye is not yo"},
        AnswerRow{"textwindow5", yolka, false, "yo is not ye"},
        // Records that can never match.
        AnswerRow{"textwindow6", "Paris", false, "blanks inside the record"},
        AnswerRow{"textwindow6", " Paris ", false, "blanks inside the record"},
        AnswerRow{"textwindow7", "Paris", false, "a mark ends the record"},
        AnswerRow{"textwindow7", "Paris!", false, "a mark ends the record"},
        // Marks inside answers are dropped on both sides.
        AnswerRow{"textwindow1", "Rock'n'roll", true, "as recorded"},
        AnswerRow{"textwindow1", "rock n roll", true, "apostrophes are blanks"},
        AnswerRow{"textwindow1", "rocknroll", false, "but they do not vanish"},
        // Dashes between words.
        AnswerRow{"textwindow8", "Paris - France", true, "\" - \" is one blank"},
        AnswerRow{"textwindow8", "Paris " + EnDash + " France", true, "so is the en dash"},
        AnswerRow{"textwindow8", "Paris " + EmDash + " France", false, "the em dash stays"},
        AnswerRow{"textwindow8", "Paris-France", false, "a hyphen inside a word stays"},
        AnswerRow{"textwindow9", "Paris France", true, "the record's dash folds too"},
        AnswerRow{"textwindow9", "Paris - France", true, "as recorded"},
        AnswerRow{"textwindow10", "Lyon Nice", true, "a recorded en dash folds"},
        // Where records stand.
        AnswerRow{"textwindow11", "Oslo", true, "no leading asterisk needed"},
        AnswerRow{"textwindow1", "Oslo", false, "text window 1's key is not in 11's record"},
        AnswerRow{"textwindow12", "Paris", true, "first of two on one line"},
        AnswerRow{"textwindow12", "Lutetia", true, "second of two on one line"},
        AnswerRow{"textwindow13", "Bern", true, "text around the record"},
        AnswerRow{"textwindow02", "Paris", false,
                  "the reference as written is the key: none of text window 2's records"}));

// Without alltextwindows.txt there is no record to compare, so EditCheck returns false even for an
// answer that would otherwise be right.
TEST(AnswerCheckFileTest, MissingAnswerFileMakesEveryAnswerWrong) {
    RecordingScene scene;
    EditControl& field = scene.window.createEdit("TW1");
    field.setText("Paris");
    EXPECT_FALSE(EditCheck(scene.game, field, "textwindow2"));
}

// The player types Unicode into the real field; the check sees code page 1251.
TEST(AnswerCheckFileTest, TextTypedIntoTheFieldIsCheckedInCodePage1251) {
    // Unlike the recording scene, SceneFixture builds the text windows from the file, so TW0 is
    // backed by a real native widget and text set on that widget reaches the EditControl.
    SceneFixture fx;
    fx.dir.write("alltextwindows.txt", "*textwindow1*rightanswer*" + Moskva + "#\r\n");
    fx.run([&] { BuildTextWindows(fx.game); });
    EditControl& field = *fx.as<EditControl>("TW0");
    // qobject_cast yields null when the native widget is not a QLineEdit; the ASSERT stops the
    // test before that pointer would be dereferenced.
    auto* native = qobject_cast<QLineEdit*>(fx.window.nativeWidget(field));
    ASSERT_NE(native, nullptr);

    native->setText(QString::fromUtf8("москва!"));
    // The EditControl holds the QLineEdit's Unicode text converted to code page 1251 bytes. The
    // "!" stays as it is, and the letters become the moskva bytes, which fold to the record.
    EXPECT_EQ(field.text(), moskva + "!");
    EXPECT_TRUE(EditCheck(fx.game, field, "textwindow1"));

    // The Latin letter converts to a different byte from the Cyrillic one in the record, so a word
    // that looks the same on screen is judged wrong.
    native->setText(QString::fromUtf8("Мoсква"));  // a Latin o among the Cyrillic letters
    EXPECT_FALSE(EditCheck(fx.game, field, "textwindow1"));
}

}  // namespace
}  // namespace velmora
