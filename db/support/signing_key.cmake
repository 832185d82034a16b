# Public half of the file-signing key: the key that signed files (the library,
# client updates, signed downloads) are checked against. It is a build setting,
# never a value in the sources, and no private key belongs in the project.
#
#   QV_FILE_SIGNING_MODULUS   RSA modulus, hexadecimal, big-endian
#   QV_FILE_SIGNING_EXPONENT  public exponent, decimal, 32 bits
#
#   QV_FILE_SIGNING_KEY_FILE  a file holding the public key instead, one line
#                             "modulus <hex>" and one line "exponent <decimal>"
#   QV_RELEASE                a release: configuring fails unless the key file is
#                             given and holds another key than the TEST key
#
# The defaults are the public half of the TEST key that signs the fixtures in
# tests/data/signature (see make_fixtures.py there): anyone can rebuild its private
# half from that script, so a build that trusts it trusts any file. Such a build says
# so on stderr whenever the launcher or an update starts. A release build sets the
# maker's key: cmake -DQV_RELEASE=ON -DQV_FILE_SIGNING_KEY_FILE=<file>.
#
# Included by db/area.cmake (library) and launcher/CMakeLists.txt (launcher), so
# both carry the same key. Call qv_use_file_signing_key(<target>) for every
# target that compiles db/support/signature.cpp.
include_guard(GLOBAL)

set(_qv_test_signing_modulus
  "c1a05c7082309713f008cae206fffb13dcc4579fbb40be4f089165ddc693326e4440f0607d328d2bdb1086bf97a7f3cf6dc049453dcf897186c3d73f50b69165c589dab3891205873366fb4477bdad9be421b07464b7fb9acbfaf12c5c0932730b19d5c3bd683f1e8ebaffef0fa8ef6a6611420b4732d410d15de81c92bbbd0d")

option(QV_RELEASE "A release build: requires the maker's public file-signing key file" OFF)
set(QV_FILE_SIGNING_KEY_FILE "" CACHE FILEPATH "File of the public file-signing key (lines: modulus <hex>, exponent <decimal>)")
set(QV_FILE_SIGNING_MODULUS "${_qv_test_signing_modulus}" CACHE STRING "RSA modulus (hex) of the public file-signing key")
set(QV_FILE_SIGNING_EXPONENT "65537" CACHE STRING "Public exponent (decimal) of the file-signing key")

if(QV_FILE_SIGNING_KEY_FILE)
  if(NOT EXISTS "${QV_FILE_SIGNING_KEY_FILE}" OR IS_DIRECTORY "${QV_FILE_SIGNING_KEY_FILE}")
    message(FATAL_ERROR "QV_FILE_SIGNING_KEY_FILE: no such file: ${QV_FILE_SIGNING_KEY_FILE}")
  endif()
  file(STRINGS "${QV_FILE_SIGNING_KEY_FILE}" _qv_key_modulus REGEX "^modulus ")
  file(STRINGS "${QV_FILE_SIGNING_KEY_FILE}" _qv_key_exponent REGEX "^exponent ")
  list(LENGTH _qv_key_modulus _qv_n_modulus)
  list(LENGTH _qv_key_exponent _qv_n_exponent)
  if(NOT _qv_n_modulus EQUAL 1 OR NOT _qv_n_exponent EQUAL 1)
    message(FATAL_ERROR "QV_FILE_SIGNING_KEY_FILE must hold one line \"modulus <hex>\" and one line \"exponent <decimal>\"")
  endif()
  string(REGEX REPLACE "^modulus +" "" _qv_key_modulus "${_qv_key_modulus}")
  string(REGEX REPLACE "^exponent +" "" _qv_key_exponent "${_qv_key_exponent}")
  string(STRIP "${_qv_key_modulus}" _qv_key_modulus)
  string(STRIP "${_qv_key_exponent}" _qv_key_exponent)
  set(QV_FILE_SIGNING_MODULUS "${_qv_key_modulus}" CACHE STRING "RSA modulus (hex) of the public file-signing key" FORCE)
  set(QV_FILE_SIGNING_EXPONENT "${_qv_key_exponent}" CACHE STRING "Public exponent (decimal) of the file-signing key" FORCE)
endif()

if(NOT QV_FILE_SIGNING_MODULUS MATCHES "^[0-9a-fA-F]+$")
  message(FATAL_ERROR "QV_FILE_SIGNING_MODULUS must be a hexadecimal number")
endif()
string(LENGTH "${QV_FILE_SIGNING_MODULUS}" _qv_modulus_digits)
if(_qv_modulus_digits LESS 128)
  message(FATAL_ERROR "QV_FILE_SIGNING_MODULUS is shorter than 512 bits")
endif()
if(NOT QV_FILE_SIGNING_EXPONENT MATCHES "^[1-9][0-9]*$" OR QV_FILE_SIGNING_EXPONENT GREATER 4294967295)
  message(FATAL_ERROR "QV_FILE_SIGNING_EXPONENT must be a decimal number from 1 to 4294967295")
endif()

string(TOLOWER "${QV_FILE_SIGNING_MODULUS}" _qv_build_modulus)
string(REGEX REPLACE "^0+" "" _qv_build_modulus "${_qv_build_modulus}")
# A cache entry: the targets that use the key may live in other directory scopes.
if(_qv_build_modulus STREQUAL _qv_test_signing_modulus)
  set(QV_FILE_SIGNING_TEST_KEY ON CACHE INTERNAL "")
else()
  set(QV_FILE_SIGNING_TEST_KEY OFF CACHE INTERNAL "")
endif()

if(QV_RELEASE)
  if(NOT QV_FILE_SIGNING_KEY_FILE)
    message(FATAL_ERROR "QV_RELEASE needs the maker's public file-signing key: -DQV_FILE_SIGNING_KEY_FILE=<file>")
  endif()
  if(QV_FILE_SIGNING_TEST_KEY)
    message(FATAL_ERROR "QV_RELEASE refuses the TEST file-signing key in ${QV_FILE_SIGNING_KEY_FILE}")
  endif()
elseif(QV_FILE_SIGNING_TEST_KEY)
  message(WARNING "File signatures are checked against the TEST key, whose private half is public: "
                  "development and test builds only (a release sets -DQV_RELEASE=ON -DQV_FILE_SIGNING_KEY_FILE=<file>)")
endif()

function(qv_use_file_signing_key target)
  target_compile_definitions(${target} PRIVATE
    QV_FILE_SIGNING_MODULUS="${QV_FILE_SIGNING_MODULUS}"
    QV_FILE_SIGNING_EXPONENT=${QV_FILE_SIGNING_EXPONENT}u)
  # Only the signature check reads it.
  if(QV_FILE_SIGNING_TEST_KEY)
    set(_qv_test_key 1)
  else()
    set(_qv_test_key 0)
  endif()
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/db/support/signature.cpp TARGET_DIRECTORY ${target}
    APPEND PROPERTY COMPILE_DEFINITIONS QV_FILE_SIGNING_TEST_KEY=${_qv_test_key})
endfunction()
