#pragma once
// Placement values: the sizes and positions that every scene element reads from its scenario
// file, in divisions of a reference length ("*picture3*widthindivision*12#3#", three twelfths;
// "1#center#" to centre) or in pixels ("*picture3*topinpixels*40#").
//
// Reference lengths are passed in by the builders (the main window's client width or height,
// or the screen height for font sizes); nothing here knows about windows. Every value is read
// from its file when asked for. A missing file or record, or a text that is no number, reads
// as 0 and nothing is reported.
#include <string>

namespace velmora {

enum class Quantity { Width, Height, Left, Top };

// Rounds to the nearest integer, exact halves to the even neighbour (62.5 to 62, 187.5 to 188).
// Values beyond the int range saturate at its ends.
int RoundHalfEven(double value);

// The record keys of a quantity: prefix + "*widthindivision*", prefix + "*widthinpixels*", ...
std::string DivisionKey(const std::string& prefix, Quantity quantity);
std::string PixelKey(const std::string& prefix, Quantity quantity);

class PlacementReader {
  public:
    // Set by the last DivisionValue when its record asks for centring; cleared by every call.
    // Read it right after the call that it belongs to.
    bool CenterRequested = false;

    // reference / divisions * count, rounded half to even; 0 when the record is absent or
    // divisions is 0. Sets CenterRequested when the text after the first "#" begins "center#".
    int DivisionValue(const std::string& path, const std::string& key, int reference);

    // The number of pixels before the first "#" after the key; 0 when absent.
    int PixelValue(const std::string& path, const std::string& key);

    // The size in divisions, or, when that comes out as 0, the size in pixels.
    int SizeValue(const std::string& path, const std::string& prefix, Quantity quantity,
                  int reference);

    // The position in divisions, or (reference - size) / 2 when centring is requested, or,
    // when either comes out as 0, the position in pixels.
    int PositionValue(const std::string& path, const std::string& prefix, Quantity quantity,
                      int reference, int size);
};

}  // namespace velmora
