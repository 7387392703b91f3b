# Writes the site's page and service worker with what they must know of this build:
# the page the sizes of the files its loading bar counts (a compressing server sends no
# length of its own) and its words in every language, the worker its version and the hash
# of every file it keeps.
#   cmake -DWEB_DIR=… -DSITE_DIR=… -DPAGE_TEXTS_FILE=… -P stamp_site.cmake

set(counted zarvella-web.wasm DejaVuSans-Bold.ttf VL-PGothic-Regular.ttf)
set(sizes "")
foreach(name IN LISTS counted)
  file(SIZE "${SITE_DIR}/${name}" size)
  string(APPEND sizes "${sizes_sep}\"${name}\": ${size}")
  set(sizes_sep ", ")
endforeach()
file(READ "${WEB_DIR}/page/index.html" page)
string(REPLACE "{/*@BUILT_SIZES@*/}" "{${sizes}}" page "${page}")
# The page's own words in every language (page_texts.py).
file(READ "${PAGE_TEXTS_FILE}" texts)
string(REPLACE "{/*@PAGE_TEXTS@*/}" "${texts}" page "${page}")
file(WRITE "${SITE_DIR}/index.html" "${page}")

# The page itself is kept under "./", the address it is opened at.
set(kept index.html zarvella-web.js zarvella-web.wasm DejaVuSans-Bold.ttf VL-PGothic-Regular.ttf
         manifest.webmanifest
         icon-192.png icon-512.png)
set(hashes "")
set(all "")
foreach(name IN LISTS kept)
  file(SHA256 "${SITE_DIR}/${name}" hash)
  set(key "${name}")
  if(name STREQUAL "index.html")
    set(key "./")
  endif()
  string(APPEND hashes "${hashes_sep}\n  '${key}': '${hash}'")
  set(hashes_sep ",")
  string(APPEND all "${hash}")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 12 version)
file(READ "${WEB_DIR}/page/sw.js" worker)
string(REPLACE "'@BUILD_VERSION@'" "'${version}'" worker "${worker}")
string(REPLACE "{/*@FILE_HASHES@*/}" "{${hashes}\n}" worker "${worker}")
file(WRITE "${SITE_DIR}/sw.js" "${worker}")
