#Default dti keys file of the client(read at start - up when QV_DTI_KEYS is not
#set).The default is the TEST keys, those of the developer's server; a release
#build sets its own file or none : cmake - DQV_DTI_KEYS_FILE =
set(QV_DTI_KEYS_FILE "${CMAKE_SOURCE_DIR}/tests/data/dti/test_keys.txt" CACHE STRING
                     "dti keys file the client reads at start-up unless QV_DTI_KEYS names another")
    set_source_files_properties(${CMAKE_SOURCE_DIR} / app / entry /
                                server_settings.cpp PROPERTIES COMPILE_DEFINITIONS
                                "QV_DEFAULT_DTI_KEYS_FILE=\"${QV_DTI_KEYS_FILE}\"")
