#!/usr/bin/env bash
# Signs a setup program for the updater: appends a detached CMS signature (DER, SHA-256, the
# signer's certificate and the given chain inside), its length as 8 bytes big-endian and the
# 8-byte mark "HVKSIGN1". The program checks the signature against the maker's CA named in the
# edition settings (UpdateCaFile) and the signer's name (SetupSignerName).
#
#   sign-setup.sh INSTALLER SIGNER_CERT SIGNER_KEY [CHAIN_PEM] OUTPUT
#
# INSTALLER must not carry a signature already. The key never leaves the machine that signs:
# keep it out of the repository. Needs the openssl command.
set -euo pipefail

if [ $# -ne 4 ] && [ $# -ne 5 ]; then
    echo "usage: $0 INSTALLER SIGNER_CERT SIGNER_KEY [CHAIN_PEM] OUTPUT" >&2
    exit 2
fi
installer=$1
cert=$2
key=$3
chain=""
if [ $# -eq 5 ]; then
    chain=$4
    output=$5
else
    output=$4
fi

magic="HVKSIGN1"
size=$(stat -c %s "$installer")
if [ "$size" -gt 16 ] && [ "$(tail -c 8 "$installer")" = "$magic" ]; then
    echo "$installer is signed already" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(cms -sign -binary -md sha256 -in "$installer" -signer "$cert" -inkey "$key" -outform DER
      -out "$work/signature.der")
if [ -n "$chain" ]; then
    args+=(-certfile "$chain")
fi
openssl "${args[@]}"

length=$(stat -c %s "$work/signature.der")
# Eight bytes, most significant first.
trailer_length=""
for shift in 56 48 40 32 24 16 8 0; do
    trailer_length+=$(printf '\\x%02x' $(((length >> shift) & 255)))
done

cat "$installer" "$work/signature.der" >"$work/signed"
printf "$trailer_length" >>"$work/signed"
printf '%s' "$magic" >>"$work/signed"
mv "$work/signed" "$output"
