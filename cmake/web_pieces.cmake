# Splits the browser's package (cmake -P): STAGE holds the gathered art (manifest, glyph page,
# atlas pages), DATA becomes the start-up part preloaded into the program's file system (the
# manifest, the glyph page and pieces.json), and SERVED the folder the pieces are served from:
# art/page*.png moved there from STAGE, sound/*.ogg already rendered there. pieces.json lists
# every piece by the path the game reads it by, with its size in bytes (for real progress) and a
# digest of its bytes (the page checks what it received, and keeps pieces by it).
file(MAKE_DIRECTORY ${DATA}/art ${SERVED}/art)
foreach(name manifest.json glyphs.json glyphs.png)
  file(RENAME ${STAGE}/${name} ${DATA}/art/${name})
endforeach()
file(GLOB pages RELATIVE ${STAGE} ${STAGE}/page*.png)
foreach(page ${pages})
  file(RENAME ${STAGE}/${page} ${SERVED}/art/${page})
endforeach()
file(GLOB_RECURSE pieces RELATIVE ${SERVED} ${SERVED}/art/page*.png ${SERVED}/sound/*.ogg)
list(SORT pieces)
set(entries "")
foreach(piece ${pieces})
  file(SIZE ${SERVED}/${piece} bytes)
  file(SHA256 ${SERVED}/${piece} digest)
  string(SUBSTRING ${digest} 0 16 digest)
  list(APPEND entries "  \"${piece}\": {\"bytes\": ${bytes}, \"digest\": \"${digest}\"}")
endforeach()
list(JOIN entries ",\n" body)
file(WRITE ${DATA}/pieces.json "{\n${body}\n}\n")
file(REMOVE_RECURSE ${STAGE})
