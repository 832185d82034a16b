# Writes the page archive's embedding source from its template with the archive's
# digest in it; an unchanged digest leaves the file (and its object) alone.
file(SHA256 ${ARCHIVE} digest)
file(READ ${TEMPLATE} text)
string(REPLACE "QV_PAGE_ARCHIVE_DIGEST" "${digest}" text "${text}")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
