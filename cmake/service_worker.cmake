# Writes the service worker (cmake -P): SOURCE is sw.js.in, OUTPUT the worker, DIR the folder
# the package is served from, FILES the package's files in DIR (a ;-list). The version is a
# digest of every file, so each build's worker differs from the last one's exactly when the
# package does.
set(digests "")
set(quoted "")
foreach(file ${FILES})
  file(SHA256 ${DIR}/${file} digest)
  string(APPEND digests "${file}:${digest}\n")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 PACKAGE_VERSION)
list(JOIN quoted ", " PACKAGE_FILES)
configure_file(${SOURCE} ${OUTPUT} @ONLY)
