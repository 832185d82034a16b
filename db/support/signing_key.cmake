# Public half of the file-signing key: the key that signed files (the library,
# client updates, signed downloads) are checked against. It is a build setting,
# never a value in the sources, and no private key belongs in the project.
#
#   QV_FILE_SIGNING_MODULUS   RSA modulus, hexadecimal, big-endian
#   QV_FILE_SIGNING_EXPONENT  public exponent, decimal, 32 bits
#
# The defaults are the public half of the TEST key that signs the fixtures in
# tests/data/signature (see make_fixtures.py there). A release build must set the
# maker's key, e.g. cmake -DQV_FILE_SIGNING_MODULUS=<hex> -DQV_FILE_SIGNING_EXPONENT=65537.
#
# Included by db/area.cmake (library) and launcher/CMakeLists.txt (launcher), so
# both carry the same key. Call qv_use_file_signing_key(<target>) for every
# target that compiles db/support/signature.cpp.
include_guard(GLOBAL)

set(QV_FILE_SIGNING_MODULUS
  "c1a05c7082309713f008cae206fffb13dcc4579fbb40be4f089165ddc693326e4440f0607d328d2bdb1086bf97a7f3cf6dc049453dcf897186c3d73f50b69165c589dab3891205873366fb4477bdad9be421b07464b7fb9acbfaf12c5c0932730b19d5c3bd683f1e8ebaffef0fa8ef6a6611420b4732d410d15de81c92bbbd0d"
  CACHE STRING "RSA modulus (hex) of the public file-signing key")
set(QV_FILE_SIGNING_EXPONENT "65537" CACHE STRING "Public exponent (decimal) of the file-signing key")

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
if(QV_FILE_SIGNING_MODULUS STREQUAL "c1a05c7082309713f008cae206fffb13dcc4579fbb40be4f089165ddc693326e4440f0607d328d2bdb1086bf97a7f3cf6dc049453dcf897186c3d73f50b69165c589dab3891205873366fb4477bdad9be421b07464b7fb9acbfaf12c5c0932730b19d5c3bd683f1e8ebaffef0fa8ef6a6611420b4732d410d15de81c92bbbd0d")
  message(STATUS "File signatures are checked against the TEST key (set QV_FILE_SIGNING_MODULUS for a release)")
endif()

function(qv_use_file_signing_key target)
  target_compile_definitions(${target} PRIVATE
    QV_FILE_SIGNING_MODULUS="${QV_FILE_SIGNING_MODULUS}"
    QV_FILE_SIGNING_EXPONENT=${QV_FILE_SIGNING_EXPONENT}u)
endfunction()
