# What the win32 build ships beside veldorin.exe: the Windows Installer package
# veldorin.msi, the portable ZIP and the administrative templates' ZIP, all in
# the build folder, and the
# Authenticode signatures when the environment provides a certificate.
find_program(VELDORIN_WIXL wixl REQUIRED)
find_program(VELDORIN_MSIBUILD msibuild REQUIRED)
find_program(VELDORIN_ZIP zip REQUIRED)
find_program(VELDORIN_BASH bash REQUIRED)

# Ties every version of the package together for upgrades: never changes.
set(VELDORIN_UPGRADE_CODE "{20B7A9E8-8315-4513-80E0-BDF5DC465F25}")

# Signing is decided when configuring (scripts/build.sh configures on every
# build): a certificate and its key, or neither. The key's password is read by
# installer/sign.sh when it runs, so that it is in no file of the build.
set(VELDORIN_SIGN_CERT "$ENV{VELDORIN_SIGN_CERT}")
set(VELDORIN_SIGN_KEY "$ENV{VELDORIN_SIGN_KEY}")
if(VELDORIN_SIGN_CERT AND VELDORIN_SIGN_KEY)
  set(VELDORIN_SIGNE ON)
  find_program(VELDORIN_OSSLSIGNCODE osslsigncode REQUIRED)
  set(VELDORIN_ENV_SIGNATURE ${CMAKE_COMMAND} -E env
      VELDORIN_SIGN_CERT=${VELDORIN_SIGN_CERT} VELDORIN_SIGN_KEY=${VELDORIN_SIGN_KEY})
  message(STATUS "Signature Authenticode : ${VELDORIN_SIGN_CERT}")
elseif(VELDORIN_SIGN_CERT OR VELDORIN_SIGN_KEY)
  message(FATAL_ERROR "VELDORIN_SIGN_CERT and VELDORIN_SIGN_KEY go together: set both or neither")
else()
  set(VELDORIN_SIGNE OFF)
endif()

# Dates inside the ZIP: SOURCE_DATE_EPOCH when given, else the commit's, else a
# fixed one; never the time of the build.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VELDORIN_DATE_SOURCE "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE VELDORIN_DATE_SOURCE OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_echec ERROR_QUIET)
  if(git_echec OR NOT VELDORIN_DATE_SOURCE MATCHES "^[0-9]+$")
    set(VELDORIN_DATE_SOURCE 1767225600)  # 2026-01-01 00:00 UTC
  endif()
endif()

# A change of signing or of dates rebuilds what they go into, and only that.
set(VELDORIN_ETAT_SIGNATURE ${CMAKE_BINARY_DIR}/generated/signature.txt)
set(VELDORIN_ETAT_DATE ${CMAKE_BINARY_DIR}/generated/date-source.txt)
file(CONFIGURE OUTPUT ${VELDORIN_ETAT_SIGNATURE} CONTENT "${VELDORIN_SIGN_CERT} ${VELDORIN_SIGN_KEY}\n")
file(CONFIGURE OUTPUT ${VELDORIN_ETAT_DATE} CONTENT "${VELDORIN_DATE_SOURCE}\n")
set_property(TARGET veldorin APPEND PROPERTY LINK_DEPENDS ${VELDORIN_ETAT_SIGNATURE})

if(VELDORIN_SIGNE)
  set_property(TARGET veldorin APPEND PROPERTY LINK_DEPENDS ${VELDORIN_SIGN_CERT} ${VELDORIN_SIGN_KEY})
  # In place: what the package and the ZIP take is the signed program.
  add_custom_command(TARGET veldorin POST_BUILD
    COMMAND ${VELDORIN_ENV_SIGNATURE} ${VELDORIN_BASH} ${CMAKE_SOURCE_DIR}/installer/sign.sh
            $<TARGET_FILE:veldorin> $<TARGET_FILE:veldorin>
    VERBATIM)
endif()

# A package of `exe` installed as veldorin.exe, at `version` (x.y.z).
#   veldorin_paquet_msi(OUTPUT EXE VERSION [SIGNER] [DEPENDS targets...])
function(veldorin_paquet_msi sortie exe version)
  cmake_parse_arguments(ARG "SIGNER" "" "DEPENDS" ${ARGN})
  set(commande ${VELDORIN_BASH} ${CMAKE_SOURCE_DIR}/installer/build-msi.sh ${sortie} ${exe} ${version}
      ${CMAKE_SOURCE_DIR}/src/resources/veldorin.ico ${VELDORIN_UPGRADE_CODE})
  if(ARG_SIGNER AND VELDORIN_SIGNE)
    set(commande ${VELDORIN_ENV_SIGNATURE} ${commande} signer)
  endif()
  add_custom_command(OUTPUT ${sortie}
    COMMAND ${commande}
    DEPENDS ${CMAKE_SOURCE_DIR}/installer/veldorin.wxs ${CMAKE_SOURCE_DIR}/installer/build-msi.sh
            ${CMAKE_SOURCE_DIR}/installer/sign.sh ${CMAKE_SOURCE_DIR}/src/resources/veldorin.ico
            ${VELDORIN_ETAT_SIGNATURE} ${exe} ${ARG_DEPENDS}
    VERBATIM)
endfunction()

set(VELDORIN_MSI ${CMAKE_BINARY_DIR}/veldorin.msi)
set(VELDORIN_ZIP_PORTABLE ${CMAKE_BINARY_DIR}/veldorin-${PROJECT_VERSION}-portable.zip)
veldorin_paquet_msi(${VELDORIN_MSI} $<TARGET_FILE:veldorin> ${PROJECT_VERSION} SIGNER DEPENDS veldorin)
# The administrative templates, in the portable ZIP and in their own.
set(VELDORIN_MODELES ${CMAKE_SOURCE_DIR}/installer/policy)
set(VELDORIN_FICHIERS_MODELES ${VELDORIN_MODELES}/veldorin.admx ${VELDORIN_MODELES}/fr-FR/veldorin.adml
    ${VELDORIN_MODELES}/en-US/veldorin.adml ${CMAKE_SOURCE_DIR}/installer/modeles.sh)
set(VELDORIN_ZIP_ADMX ${CMAKE_BINARY_DIR}/veldorin-${PROJECT_VERSION}-admx.zip)
add_custom_command(OUTPUT ${VELDORIN_ZIP_PORTABLE}
  COMMAND ${VELDORIN_BASH} ${CMAKE_SOURCE_DIR}/installer/build-zip.sh ${VELDORIN_ZIP_PORTABLE}
          $<TARGET_FILE:veldorin> ${CMAKE_SOURCE_DIR}/installer/LISEZMOI.txt ${VELDORIN_DATE_SOURCE}
          ${VELDORIN_MODELES}
  DEPENDS veldorin ${CMAKE_SOURCE_DIR}/installer/build-zip.sh ${CMAKE_SOURCE_DIR}/installer/LISEZMOI.txt
          ${VELDORIN_FICHIERS_MODELES} ${VELDORIN_ETAT_DATE}
  VERBATIM)
add_custom_command(OUTPUT ${VELDORIN_ZIP_ADMX}
  COMMAND ${VELDORIN_BASH} ${CMAKE_SOURCE_DIR}/installer/build-admx-zip.sh ${VELDORIN_ZIP_ADMX}
          ${VELDORIN_MODELES} ${VELDORIN_DATE_SOURCE}
  DEPENDS ${CMAKE_SOURCE_DIR}/installer/build-admx-zip.sh ${VELDORIN_FICHIERS_MODELES} ${VELDORIN_ETAT_DATE}
  VERBATIM)
# Made with the program, by the same build.
add_custom_target(veldorin_msi ALL DEPENDS ${VELDORIN_MSI})
add_custom_target(veldorin_zip ALL DEPENDS ${VELDORIN_ZIP_PORTABLE})
add_custom_target(veldorin_admx ALL DEPENDS ${VELDORIN_ZIP_ADMX})
