#pragma once
// Texts and lists of a scene, read from the stage's texts file ("allbacktexts.txt" on the main
// scene, "victorytexts.txt" or "losttexts.txt" on an outcome screen).
//
// Every line of a text is a label of its own, kept in TextLines in creation order and named
// stage.namePrefix + "TLine" + its position there; TextIndex says which labels belong to which
// text. Lists are list boxes in Lists, slot N - 1 for list N, named "LIST" + (N - 1).
// A bad colour raises ConversionError and stops the build there; what was built stays.
#include <string>
#include <vector>

#include "scene/Stage.h"
#include "scene/TextStyle.h"

namespace velmora {

// Where a list box goes and how its items look.
struct ListLayout {
    Rect bounds;
    bool centredAcross = false;
    bool centredDown = false;
    TextStyle style;
    Font font;  // its items' font
};

// Where a text's lines go and how they look.
struct TextLayout {
    int width = 0;
    int top = 0;
    int left = 0;
    bool centred = false;
    bool transparent = false;
    std::string spokenName;  // the text's `say` record: names the whole text
    TextStyle style;
    Font font;  // its lines' font
};

// A list or text as its records give it: where it goes and how it looks, and its lines that
// have a value, in order.
template <class Layout>
struct ElementRecords {
    int number = 0;
    Layout layout;
    std::vector<std::string> lines;
};
using ListRecords = ElementRecords<ListLayout>;
using TextRecords = ElementRecords<TextLayout>;

// The main scene's lists and texts as their records give them. Reading records changes
// nothing, so a build reads them all first and tells the window what it will measure before it
// makes anything: measuring is most of the work of a build, and the window lays the lines out
// meanwhile on a second thread.
struct ListsAndTexts {
    std::vector<ListRecords> lists;  // lists 1 to 10 that exist
    std::vector<TextRecords> texts;  // texts 1 to stage.textCount that exist
};
ListsAndTexts ReadListsAndTexts(const Game& game, const Stage& stage);
// In the order a build measures them: the lists' items, then the texts' lines.
void ExpectListsAndTexts(const Game& game, const ListsAndTexts& read);

// The outcome screen's texts 1 to 25 ("uraTLine" + p). TextLines and TextIndex start empty:
// the main scene's entries describe controls that no longer exist.
void BuildOutcomeTexts(Game& game);

}  // namespace velmora
