#ifndef QUILLON_TESTKIT_TESTFONTS_H
#define QUILLON_TESTKIT_TESTFONTS_H

// Test programs that show text call useTestFonts() before Qt starts. The program, and
// every program it starts (they inherit the environment), then draw text with the fonts
// of testkit/fonts.conf alone: DejaVu, and Noto CJK for what DejaVu lacks. A machine
// with other fonts installed (Noto's, say, which would become the sans-serif font) gives
// the same pixels and the same text widths.
#include <cstdlib>

namespace testkit {

inline void useTestFonts()
{
    setenv("FONTCONFIG_FILE", QUILLON_TEST_FONTS, 1);
}

}  // namespace testkit

#endif
