# Writes a C++ source that holds the bytes of INPUT as the array NAME and its size as
# NAME##Size: the embedding every target's compiler takes, wasm included.
# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=symbol -P embed_file.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line keep the file readable in a diff tool.
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
get_filename_component(from ${INPUT} NAME)
file(WRITE ${OUTPUT}.tmp "// Made by the build from ${from}; not edited by hand.
#include <cstddef>
#include <cstdint>

extern const uint8_t ${NAME}[];
extern const size_t ${NAME}Size;
alignas(16) const uint8_t ${NAME}[${size} + 1] = {
${bytes}0};
const size_t ${NAME}Size = ${size};
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
