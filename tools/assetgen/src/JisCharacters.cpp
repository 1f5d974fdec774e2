#include "JisCharacters.h"

#include <iconv.h>

#include "engine/base/Log.h"

namespace assetgen {

std::set<char32_t> jisX0208Rows(int first, int last) {
    std::set<char32_t> out;
    iconv_t cd = iconv_open("UTF-32LE", "EUC-JP");
    // iconv_open's documented failure value; NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        engine::log("assetgen: the C library has no EUC-JP converter (Debian package libc6)");
        return out;
    }
    // EUC-JP writes row r, cell c of JIS X 0208 as the bytes 0xA0 + r, 0xA0 + c.
    for (int row = first; row <= last; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            char in[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)};
            unsigned char utf32[8] = {};
            char* inPtr = in;
            char* outPtr = reinterpret_cast<char*>(utf32);
            size_t inLeft = sizeof in, outLeft = sizeof utf32;
            // Returns the converter to its initial state, so a cell that failed cannot affect the
            // next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
                outLeft != 4)
                continue;  // an unassigned cell
            // Joins the little-endian bytes: row 16, cell 1 goes in as B0 A1 and comes out as 9C
            // 4E 00 00, giving U+4E9C.
            out.insert(
                static_cast<char32_t>(utf32[0] | utf32[1] << 8 | utf32[2] << 16 | utf32[3] << 24));
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace assetgen
