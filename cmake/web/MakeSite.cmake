# Lays out the browser build's site: the page's files from PAGE_DIR beside the game's (already in
# SITE_DIR), build.json (the version and the download sizes, for the page's progress bar) and the
# service worker stamped with the version and the files to keep. The version is a hash of every
# file, so any change of the game or the page makes a new worker that replaces the old cache.
#   cmake -DPAGE_DIR=web -DSITE_DIR=build/web/site -P MakeSite.cmake

file(GLOB_RECURSE page_files RELATIVE "${PAGE_DIR}" "${PAGE_DIR}/*")
list(REMOVE_ITEM page_files "sw.js")
foreach(file IN LISTS page_files)
  get_filename_component(folder "${SITE_DIR}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${PAGE_DIR}/${file}" "${SITE_DIR}/${file}" ONLY_IF_DIFFERENT)
endforeach()

set(downloads yardmaster.wasm yardmaster.data)
set(kept ${page_files} yardmaster.js ${downloads})
list(SORT kept)

set(hashes "")
foreach(file IN LISTS kept)
  if(NOT EXISTS "${SITE_DIR}/${file}")
    message(FATAL_ERROR "MakeSite: ${SITE_DIR}/${file} is missing")
  endif()
  file(SHA256 "${SITE_DIR}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 version)

set(sizes "")
foreach(file IN LISTS downloads)
  file(SIZE "${SITE_DIR}/${file}" size)
  list(APPEND sizes "{\"name\": \"${file}\", \"size\": ${size}}")
endforeach()
list(JOIN sizes ", " sizes)
file(CONFIGURE OUTPUT "${SITE_DIR}/build.json" CONTENT "{\"version\": \"${version}\", \"files\": [${sizes}]}\n")

# The page by its folder's address too, as a home-screen icon opens it.
set(urls "\"./\"" "\"build.json\"")
foreach(file IN LISTS kept)
  list(APPEND urls "\"${file}\"")
endforeach()
list(JOIN urls ", " urls)
file(READ "${PAGE_DIR}/sw.js" worker)
string(REPLACE "@YM_VERSION@" "${version}" worker "${worker}")
string(REPLACE "@YM_FILES@" "[${urls}]" worker "${worker}")
file(CONFIGURE OUTPUT "${SITE_DIR}/sw.js" CONTENT "${worker}" @ONLY)
