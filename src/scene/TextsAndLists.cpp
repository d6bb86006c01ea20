#include <string>
#include <vector>

#include "scenario/Keys.h"
#include "scenario/Lookup.h"
#include "scene/Builders.h"
#include "scene/SpokenNames.h"
#include "scene/TextStyle.h"
#include "scene/Texts.h"

namespace velmora {

namespace {

constexpr int ListCount = ListLimit;

std::string LineKey(const std::string& prefix, int k) {
    return prefix + "*string" + std::to_string(k) + "*";
}

bool ElementExists(const std::string& path, const std::string& prefix) {
    return CountLinesNoCase(path, LineKey(prefix, 1)) > 0;
}

// The lines 1 to 25 of a list or text that have a value, in order. The line key is
// case-sensitive, unlike the existence test above: "*TEXT1*STRING1*" makes text 1 exist
// without showing a line.
std::vector<std::string> ReadLineValues(const std::string& path, const std::string& prefix) {
    std::vector<std::string> values;
    for (int k = 1; k <= LinesPerText; ++k) {
        std::string value = UntrimmedValue(path, LineKey(prefix, k));
        if (!value.empty()) values.push_back(std::move(value));
    }
    return values;
}

// --- lists ---

ListLayout ReadListLayout(const Game& game, const std::string& path, const std::string& prefix) {
    const Size client = game.window.clientSize();
    ListLayout list;
    list.bounds.width = ReadTextWidth(path, prefix, client.width);
    list.bounds.height = PlacementReader().SizeValue(path, prefix, Quantity::Height, client.height);
    // Half the client width, not height: scenarios are laid out against this default.
    if (list.bounds.height == 0) list.bounds.height = RoundHalfEven(client.width / 2.0);
    const Edge top = ReadEdge(path, prefix, Quantity::Top, client.height);
    const Edge left = ReadEdge(path, prefix, Quantity::Left, client.width);
    list.bounds.top = top.position;
    list.bounds.left = left.position;
    list.centredDown = top.centred;
    list.centredAcross = left.centred;
    list.style = ReadTextStyle(path, prefix, game.window.screenSize().height);
    list.font = StyledFace(game.window.defaultFont(), list.style);
    return list;
}

ListControl& CreateListBox(Game& game, const Stage& stage, int number, const ListLayout& layout) {
    const Size client = game.window.clientSize();
    auto& lists = game.collections.Lists;
    lists.resize(number);
    ListControl& list =
        game.window.createList(stage.namePrefix + "LIST" + std::to_string(number - 1));
    lists[number - 1] = game.window.handle(list);
    Rect box = layout.bounds;
    if (layout.centredAcross) box.left = (client.width - box.width) / 2;
    if (layout.centredDown) box.top = (client.height - box.height) / 2;
    list.setBorder(false);
    list.setBounds(box);
    ApplyBackgroundColor(list, layout.style);
    list.setFont(layout.font);
    ApplyFontColor(list, layout.style);
    if (layout.style.hidden) list.setVisible(false);
    // The measuring label keeps the box's font for every item that follows.
    game.LabelServant.setFont(list.font());
    return list;
}

// The horizontal scroll extent grows to the widest item, so the player can scroll sideways to
// an item wider than the box.
void AddListItem(Game& game, ListControl& list, const std::string& item) {
    list.addItem(item);
    game.LabelServant.setCaption(item);
    const int itemWidth = game.LabelServant.bounds().width;
    if (list.scrollWidth() < itemWidth) list.setScrollWidth(itemWidth);
}

void BuildList(Game& game, const Stage& stage, const ListRecords& records) {
    // The box is made for the first item that has a value, so a list whose item 1 is empty
    // still shows its later items rather than losing them.
    if (records.lines.empty()) return;
    ListControl& list = CreateListBox(game, stage, records.number, records.layout);
    PresentElement(game.window, list, ReaderRole::List, stage.textsFile,
                   "*list" + std::to_string(records.number));
    for (const std::string& item : records.lines) AddListItem(game, list, item);
}

// --- texts ---

TextLayout ReadTextLayout(const Game& game, const std::string& path, const std::string& prefix) {
    const Size client = game.window.clientSize();
    TextLayout text;
    text.width = ReadTextWidth(path, prefix, client.width);
    // A centring request for the top is ignored: a text is a column that starts at its top.
    text.top = ReadEdge(path, prefix, Quantity::Top, client.height).position;
    const Edge left = ReadEdge(path, prefix, Quantity::Left, client.width);
    text.left = left.position;
    text.centred = left.centred;
    // Lines that would reach the right edge are kept 3 pixels short of it.
    if (text.width + text.left >= client.width) text.width = client.width - text.left - 3;
    text.style = ReadTextStyle(path, prefix, game.window.screenSize().height);
    text.transparent = SwitchIsOn(path, prefix, "transparent*yes# ");
    text.spokenName = ReadSpokenName(path, prefix);
    text.font = StyledFace(game.window.defaultFont(), text.style);
    return text;
}

// The label of one line, wrapped at the text's width and sized to its caption. The first label
// of a text starts at the text's top, every further one 1 pixel below the label made before it.
void AddTextLine(Game& game, const Stage& stage, const TextLayout& text, TextEntry& entry,
                 const std::string& caption) {
    auto& lines = game.collections.TextLines;
    const int position = static_cast<int>(lines.size());
    // FirstLine names the first label actually made, so a text whose line 1 is empty still
    // starts at its own label and at its own top rather than under another text.
    const bool firstOfText = entry.LineCount == 0;
    if (firstOfText) entry.FirstLine = position;
    ++entry.LineCount;

    LabelControl& label =
        game.window.createLabel(stage.namePrefix + "TLine" + std::to_string(position));
    lines.push_back(game.window.handle(label));
    if (text.transparent) label.setTransparent(true);
    label.setWidth(text.width);
    label.setWordWrap(true);
    int top = text.top;
    if (!firstOfText) {
        const Rect above = lines[position - 1]->bounds();
        top = above.top + above.height + 1;
    }
    label.setTop(top);
    label.setLeft(text.left);
    ApplyBackgroundColor(label, text.style);
    label.setFont(text.font);
    ApplyFontColor(label, text.style);
    label.setCaption(caption);
    label.setAutoSize(true);
    if (text.style.hidden) label.setVisible(false);
    // Each line is centred on its own width.
    if (text.centred) label.setLeft((game.window.clientSize().width - label.bounds().width) / 2);
    // A text with a spoken name is read as one: its first label carries the name, the further
    // lines are left to it. Without one each line is read by its own words.
    if (text.spokenName.empty())
        game.window.present(label, ReaderRole::StaticText, {});
    else if (firstOfText)
        game.window.present(label, ReaderRole::StaticText, text.spokenName);
}

void BuildText(Game& game, const Stage& stage, const TextRecords& text) {
    auto& index = game.collections.TextIndex;
    index.resize(text.number);
    index[text.number - 1].LineCount = 0;
    for (const std::string& caption : text.lines)
        AddTextLine(game, stage, text.layout, index[text.number - 1], caption);
}

// Elements 1 to count of a kind ("list" or "text") that exist, in order.
template <class Layout, class ReadLayout>
std::vector<ElementRecords<Layout>> ReadElements(const Game& game, const Stage& stage,
                                                 const std::string& kind, int count,
                                                 ReadLayout readLayout) {
    const std::string& path = stage.textsFile;
    std::vector<ElementRecords<Layout>> elements;
    for (int number = 1; number <= count; ++number) {
        const std::string prefix = "*" + kind + std::to_string(number);
        if (!ElementExists(path, prefix)) continue;
        elements.push_back({number, readLayout(game, path, prefix), ReadLineValues(path, prefix)});
    }
    return elements;
}

std::vector<ListRecords> ReadLists(const Game& game, const Stage& stage) {
    return ReadElements<ListLayout>(game, stage, "list", ListCount, ReadListLayout);
}

std::vector<TextRecords> ReadTexts(const Game& game, const Stage& stage) {
    return ReadElements<TextLayout>(game, stage, "text", stage.textCount, ReadTextLayout);
}

void ExpectLists(const Game& game, const std::vector<ListRecords>& lists) {
    // Each item is measured on one line for the scroll extent when it is added.
    for (const ListRecords& list : lists) game.window.expectTexts(list.layout.font, 0, list.lines);
}

void ExpectTexts(const Game& game, const std::vector<TextRecords>& texts) {
    // Each line is measured wrapped at its text's width when its label is made.
    for (const TextRecords& text : texts)
        game.window.expectTexts(text.layout.font, text.layout.width, text.lines);
}

void BuildLists(Game& game, const Stage& stage, const std::vector<ListRecords>& lists) {
    for (const ListRecords& list : lists) BuildList(game, stage, list);
}

void BuildTexts(Game& game, const Stage& stage, const std::vector<TextRecords>& texts) {
    for (const TextRecords& text : texts) BuildText(game, stage, text);
}

}  // namespace

ListsAndTexts ReadListsAndTexts(const Game& game, const Stage& stage) {
    return {ReadLists(game, stage), ReadTexts(game, stage)};
}

void ExpectListsAndTexts(const Game& game, const ListsAndTexts& read) {
    // In the order they are measured: the lists are built first.
    ExpectLists(game, read.lists);
    ExpectTexts(game, read.texts);
}

void BuildTextsAndLists(Game& game, const ListsAndTexts& read) {
    const Stage stage = MainStage(game);
    BuildLists(game, stage, read.lists);
    BuildTexts(game, stage, read.texts);
}

void BuildTextsAndLists(Game& game) {
    const ListsAndTexts read = ReadListsAndTexts(game, MainStage(game));
    ExpectListsAndTexts(game, read);
    BuildTextsAndLists(game, read);
}

void BuildOutcomeTexts(Game& game) {
    game.collections.TextLines.clear();
    game.collections.TextIndex.clear();
    const Stage stage = OutcomeStage(game);
    const std::vector<TextRecords> texts = ReadTexts(game, stage);
    ExpectTexts(game, texts);
    BuildTexts(game, stage, texts);
}

}  // namespace velmora
