# Writes the page's service worker from its template: the files it keeps, each
# with the SHA-256 of its contents, and the digest of them all, which names
# its cache.
#   cmake -DTEMPLATE=sw.js -DOUTPUT=out/sw.js -DFILES="index.html;a;b" -P web_worker.cmake
# run in the folder that holds the files; the folder's own address serves the
# first of them.
set(digests "")
set(entries "")
foreach(f ${FILES})
  file(SHA256 ${f} digest)
  if(entries STREQUAL "")
    string(APPEND entries "  ['./', '${digest}'],\n")
  endif()
  string(APPEND digests "${f} ${digest}\n")
  string(APPEND entries "  ['${f}', '${digest}'],\n")
endforeach()
string(SHA256 QUORVEX_BUILD_DIGEST "${digests}")
string(SUBSTRING ${QUORVEX_BUILD_DIGEST} 0 16 QUORVEX_BUILD_DIGEST)
set(QUORVEX_OFFLINE_FILES "${entries}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
