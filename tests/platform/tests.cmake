# The product library maps libcurl and libcups only when a session first uses them.
add_test(NAME platform.ProductLibrary.OpensCurlAndCupsOnDemand
  COMMAND sh -c "! readelf -d \"$1\" | grep -E 'NEEDED.*(libcurl|libcups)'" sh $<TARGET_FILE:Quorvane>)
