#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets from the fixture generator: small record files of
# every kind, valid and damaged, and the format lines and field lines they hold. The seeds are
# committed; run this again only to change them (findings of a campaign are added by hand, as
# corpus/<target>/regression-<what-broke>).
#   fuzz/make_corpus.sh [path/to/make_fixture]
set -euo pipefail
cd "$(dirname "$0")"
fixture=${1:-../build/make_fixture}
fixture=$(realpath "$fixture")

seed() {  # seed TARGET NAME make_fixture-arguments...
  local target=$1 name=$2
  shift 2
  mkdir -p "corpus/$target"
  "$fixture" "$@" -o "corpus/$target/$name"
}

# Lines FIRST..LAST (from 1) of a fixture, for the targets that read single lines.
lines_of() {  # lines_of FIRST LAST make_fixture-arguments...
  local first=$1 last=$2
  shift 2
  "$fixture" "$@" | sed -n "${first},${last}p"
}

rm -rf corpus/record_run corpus/spectra_run corpus/parse_format corpus/fields corpus/data_lines
mkdir -p corpus/record_run corpus/spectra_run corpus/parse_format corpus/fields corpus/data_lines

# Volume 0, 1 and 2 record files.
seed record_run v0 v0 --channels 2 --npts 20
seed record_run v0-lower v0 --channels 1 --npts 9 --case lower --dt 0.005
seed record_run v1 v1 --channels 2 --npts 17
seed record_run v1-word28 v1 --channels 2 --npts 16,15 --count-word28
seed record_run v1-10i8 v1 --channels 1 --npts 11 --format " (10i8)"
seed record_run v1-5e15 v1 --channels 1 --npts 7 --format " (5e15.7)"
seed record_run v1-1x v1 --channels 1 --npts 9 --format " (1x,8f10.3)"
seed record_run v1-crlf v1 --channels 2 --npts 10 --crlf
seed record_run v1film v1film --channels 2 --npts 12
seed record_run v1film-blocks v1film --channels 1 --npts 101
seed record_run v2 v2 --channels 2 --npts 16,9
seed record_run v2-upper-pad v2 --channels 1 --npts 8 --case upper --pad
seed record_run v2film v2film --channels 1 --npts 10 --format " (10f8.2)"
# Damaged record files.
seed record_run bad-format v1 --channels 1 --npts 9 --bad-format "ch1.A1= (8f1x.3)"
seed record_run no-parens v2 --channels 1 --npts 9 --bad-format "ch1.V=8f10.3"
seed record_run count-too-large v1 --channels 1 --npts 9 --set-word 1:33:99999
seed record_run count-too-small v0 --channels 2 --npts 9 --set-word 1:28:3
seed record_run truncated-data v2 --channels 2 --npts 9 --truncate-in ch2.V.data:1:17
seed record_run truncated-header v1 --channels 2 --npts 9 --truncate-in ch2.ints:3:11
seed record_run line-removed v1 --channels 2 --npts 9 --remove-line ch1.reals+2
seed record_run line-added v0 --channels 2 --npts 9 --duplicate-line ch1.text+4
seed record_run garbage v1film --channels 1 --npts 6 --garbage 1400:24
seed record_run long-line v1 --channels 1 --npts 9 --long-line ch1.A1.data+1:300
seed record_run no-end-flag v1 --channels 2 --npts 9 --replace-line "ch1.end= /&"
seed record_run vol-change v1 --channels 2 --npts 9 --replace-line "ch2.text=Corrected accelerogram"
seed record_run empty v1 --empty

# Volume 3 spectra files.
seed spectra_run v3-small v3 --dampings 0.05 --periods 8 --keywords Sa
seed spectra_run v3-all v3 --dampings 0.02,0.05 --periods 20 --keywords "Sd, Sv, Sa, PSSV"
seed spectra_run v3-fourier v3 --dampings 0.05 --periods 12 --keywords "SD SV" --fourier --lead-in 3
seed spectra_run v3-pseudo-tt v3 --dampings 0.02,0.05 --periods 9 --keywords "pseudo-velocity; ttSd"
seed spectra_run v3-fewer-blocks v3 --dampings 0.02,0.05,0.1 --periods 8 --keywords "Sa:ttSa" --blocks 1
seed spectra_run v3-crlf-upper v3 --dampings 0.05 --periods 8 --keywords "Sv" --crlf --case upper
seed spectra_run v3-truncated v3 --dampings 0.05 --periods 8 --keywords Sa --truncate-in ch3.damp1.Sa:4:20
seed spectra_run v3-too-many-periods v3 --dampings 0.05 --periods 8 --keywords Sa --set-word 1:68:200
seed spectra_run v3-fewer-dampings v3 --dampings 0.02,0.05 --periods 8 --keywords Sa --set-word 2:69:1
seed spectra_run v3-line-removed v3 --dampings 0.05 --periods 8 --keywords Sd --remove-line ch1.lead_in+1
seed spectra_run v3-no-end v3 --dampings 0.05 --periods 8 --keywords Sa --replace-line "ch2.end=&/"

# Format lines: those of the fixtures above and those a reader must refuse.
for line in " (8f10.3)" " (10i8)" " (5e15.7)" " (1x,8f10.3)" " (10f8.2)" " ( 8 F 10 . 3 ) " \
  "(8f10)" " (8f10.3)   (x)" "(10E15.7)" "8f10.3" " (8f10.3" ") (8f10.3" " (8a10)" " (8f1x.3)" \
  " (1p8e10.3)" " (0f10.3)" " (8f0.3)"; do
  name=$(printf '%s' "$line" | tr -c 'A-Za-z0-9.,' '_')
  printf '%s' "$line" >"corpus/parse_format/format$name"
done

# Field lines: integer header, real header and pair lines of the fixtures, and odd forms.
lines_of 14 20 v1 --channels 1 --npts 9 >corpus/fields/int-header
lines_of 21 27 v1 --channels 1 --npts 9 >corpus/fields/real-header
lines_of 28 30 v1film --channels 1 --npts 12 >corpus/fields/pairs
lines_of 51 52 v3 --dampings 0.02,0.05 --periods 12 --keywords Sa >corpus/fields/dampings-periods
printf '  1.5E-03  1.5d-3    1.5-03 -12.5D+02     5000  -.5   +  00012 -0001\n' \
  >corpus/fields/odd-forms

# Data lines behind a first byte that picks the field width: "I" 10 columns (8f10.3), "G" 8
# (10i8); then lines with a bad value, an exponent, a short line and a left-justified field.
lines_of 47 51 v2 --channels 1 --npts 40 --seed 3 | sed 's/^/I/' >corpus/data_lines/f10
lines_of 30 33 v0 --channels 1 --npts 40 --format " (10i8)" | sed 's/^/G/' >corpus/data_lines/i8
printf '%s\n' "I    -0.04O       1,5     1.2.3         -" "I   1.5E-03  1.5d-003    1.5-03" \
  "I     0.010    -2.5" "I1.5            -0.25     3.   " >corpus/data_lines/odd-forms
