# Writes the site's service worker (cmake -P): the page's files with the digest of each,
# which it checks what it keeps against, and a cache name made of the version and a
# digest of every file, so that a change to any file is a new version to the browsers
# that kept the old one.
#   -DSITE=<the site's folder> -DFILES=<names in it, separated by |> -DVERSION=<x.y.z>
#   -DTEMPLATE=<service_worker.js.in>
string(REPLACE "|" ";" names "${FILES}")
set(digests "")
set(entries "")
foreach(name IN LISTS names)
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${digest} ${name}\n")
  # The page itself is kept as the folder's address, which is how it is opened.
  if(name STREQUAL "index.html")
    set(name "./")
  endif()
  list(APPEND entries "'${name}': '${digest}'")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
set(SITE_VERSION "${VERSION}-${digest}")
list(JOIN entries ",\n  " SITE_FILES)
set(SITE_FILES "{\n  ${SITE_FILES},\n}")
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
