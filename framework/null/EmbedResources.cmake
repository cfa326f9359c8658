# Writes OUTPUT, a C++ source that holds the bytes of RC and HEADER as the strings
# kTarvikRc and kResourceH (each ending in a zero), for the null backend.
function(embed_bytes file name out)
  file(READ ${file} bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  set(${out} "extern const char ${name}[];\nconst char ${name}[] = {${bytes}'\\0'};\n" PARENT_SCOPE)
endfunction()
embed_bytes(${RC} kTarvikRc rc_text)
embed_bytes(${HEADER} kResourceH header_text)
file(WRITE ${OUTPUT} "// Made by the build from res/tarvik.rc and res/resource.h.\n${rc_text}${header_text}")
