#!/usr/bin/env bash
# Builds a Windows Installer package from installer/veldorin.wxs with wixl:
#   build-msi.sh OUT.msi EXE VERSION ICON UPGRADECODE [signer]
# EXE is installed as veldorin.exe. With "signer" the package is signed by
# installer/sign.sh (which reads the VELDORIN_SIGN_* variables). OUT is written
# only once whole.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:?package to write}
exe=${2:?program}
version=${3:?version x.y.z}
icone=${4:?icon}
upgrade=${5:?UpgradeCode}
signer=${6:-}
# Both go into the package's SQL below.
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "version x.y.z: $version" >&2; exit 2; }
[[ $upgrade =~ ^\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$ ]] || { echo "UpgradeCode: $upgrade" >&2; exit 2; }

out=$(realpath -m "$out")
tmp="$out.tmp"
etape=$(mktemp -d)
trap 'rm -rf "$tmp" "$etape"' EXIT
rm -f "$tmp"
mkdir -p "$(dirname "$out")"
# wixl finds the files it packs relative to the current folder only.
cp "$exe" "$etape/veldorin.exe"
cp "$icone" "$etape/veldorin.ico"
(cd "$etape" && wixl -a x86 -D Version="$version" -D UpgradeCode="$upgrade" -o "$tmp" "$here/veldorin.wxs")

# What wixl cannot express, set in its tables afterwards:
# - the package's language (wixl writes 1033 whatever Languages says);
# - Execute="rollback" comes out as an immediate action: 3410 is an exe
#   installed with the package (18), failure ignored (64), rollback (256), in
#   the script (1024), without impersonation (2048).
# - Wine's RemoveExistingProducts does not set UPGRADINGPRODUCTCODE in the old
#   version's removal; removing it by its feature, not as REMOVE=ALL, keeps the
#   hooks and the list there too. Windows sets UPGRADINGPRODUCTCODE, and the
#   product goes whole either way. A later version that renames the feature
#   lists the old names here.
# - a rebuilt package of the same version (each build has its own
#   ProductCode) replaces the installed one instead of settling beside it,
#   whose removal would then take the list from under the other: the upgrade
#   takes versions up to this one included, migrating the feature (1) with
#   the maximum inclusive (512). wixl ignores AllowSameVersionUpgrades, and
#   Attributes is in the table's key: the row is written again.
# - the deployment properties (LISTE, REMPLACERLISTE, GARDERLISTE) reach the
#   installation's own session in a managed installation too: secure, beside
#   the two wixl makes so for its upgrade.
msibuild "$tmp" \
  -q "UPDATE \`Property\` SET \`Value\` = 'WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;LISTE;REMPLACERLISTE;GARDERLISTE' WHERE \`Property\` = 'SecureCustomProperties'" \
  -q "UPDATE \`CustomAction\` SET \`Type\` = 3410 WHERE \`Action\` = 'AnnulerCrochets' OR \`Action\` = 'RemettreCrochets'" \
  -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'" \
  -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`Remove\`, \`ActionProperty\`) VALUES ('$upgrade', '$version', 513, 'Complet', 'WIX_UPGRADE_DETECTED')"
# Alone: -s takes whatever follows it.
msibuild "$tmp" -s "VELDORIN anti-script" VELDORIN "Intel;1036"

if [ "$signer" = signer ]; then
  bash "$here/sign.sh" "$tmp" "$tmp"
fi
mv -f "$tmp" "$out"
