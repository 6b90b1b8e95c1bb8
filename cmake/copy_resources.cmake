# Copies the hand-made resource folders that exist into the build's resources.
foreach(dir assets data)
  if(EXISTS ${SOURCE}/${dir})
    file(COPY ${SOURCE}/${dir} DESTINATION ${DEST})
  endif()
endforeach()
