# Writes the page's service worker from its template: the list of the files it
# keeps and the digest of their contents, which names its cache.
#   cmake -DTEMPLATE=sw.js -DOUTPUT=out/sw.js -DFILES="a;b" -P web_worker.cmake
# run in the folder that holds the files.
set(digests "")
set(names "")
foreach(f ${FILES})
  file(SHA256 ${f} digest)
  string(APPEND digests "${f} ${digest}\n")
  string(APPEND names "  '${f}',\n")
endforeach()
string(SHA256 QUORVEX_BUILD_DIGEST "${digests}")
string(SUBSTRING ${QUORVEX_BUILD_DIGEST} 0 16 QUORVEX_BUILD_DIGEST)
set(QUORVEX_OFFLINE_FILES "${names}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
