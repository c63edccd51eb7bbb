#pragma once
// A tone as people write it, read the same way by every entry point: our
// spelling ("carrier", " 67.0", "D-023") and the ones other programming tools
// and spreadsheets use ("67", "67.0 Hz", "D023N", "D023", "Off", "none"; a
// bare "023" in a DCS column). The scanner decodes normal DCS polarity only,
// so an inverted code ("D023I") is refused with that reason.
//
//   const ToneReading tone = readTone(cell);
//   if (tone.fits()) setTone(channel, tone.code); else show(toneRefusal(tone, "Tone"));
#include <string>
#include <string_view>

namespace qzt {

// What a column holds: any tone, CTCSS tones in Hz, or DCS codes.
enum class ToneColumn { Any, Ctcss, Dcs };

enum class ToneVerdict {
    Tone,         // code is set
    Empty,        // nothing written; what that means is the entry point's
    Unreadable,   // no spelling of a tone
    NotOnRadio,   // a tone, but not one of the scanner's ("69.3", "D-017")
    InvertedDcs,  // a DCS code of inverted polarity
};

struct ToneReading {
    ToneVerdict verdict = ToneVerdict::Empty;
    int code = -1;       // index into the tone table when verdict is Tone
    std::string text;    // the cell, blanks around it removed
    std::string named;   // the tone it spells, as the tone table would ("69.3", "D-017")

    bool fits() const { return verdict == ToneVerdict::Tone; }
};

ToneReading readTone(std::string_view text, ToneColumn column = ToneColumn::Any);

// The one text per reason, after the column's name: "Tone: 69.3 is not a
// tone the scanner knows". An unreadable tone is told the spellings we take.
std::string toneRefusal(const ToneReading& reading, std::string_view columnName,
                        ToneColumn column = ToneColumn::Any);

// The spellings we take, for refusals and help texts.
std::string_view toneSpellings();

}  // namespace qzt
