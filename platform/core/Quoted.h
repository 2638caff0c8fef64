#pragma once
#include <string>
#include <string_view>

namespace engine {

// Outside input (a command-line argument, a script word, a file name) as a message echoes it:
// between single quotes, every byte that could cut the message or act on a terminal written out
// as an escape instead. Valid UTF-8 without control characters comes out as it is.
//   \\  \'             the backslash and the quote themselves
//   \n  \r  \t         those three control bytes
//   \xHH               any other control byte (0x00-0x1F, 0x7F) and every byte that is not part
//                      of a valid UTF-8 sequence (overlong forms, surrogates and values above
//                      U+10FFFF are not valid); one escape per byte
//   \u0080 ... \u009F  the C1 control characters (valid UTF-8, yet terminals act on them)
//   \u202E ...         the bidi controls U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069
//                      (valid UTF-8, yet they reorder what follows, so a message could read
//                      as something else)
std::string Quoted(std::string_view text);

}  // namespace engine
