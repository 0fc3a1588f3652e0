#!/usr/bin/env bash
# Writes the seed corpora of the format readers' fuzz targets from the files of
# tests/fixtures/formats: each file as it is, with CR LF line ends, and changed where its layout
# can break (a count that does not match, a line missing, a field that is no number).
#   fuzz/make_reader_corpus.sh
set -euo pipefail
cd "$(dirname "$0")"
fixtures=../tests/fixtures/formats

seeds() {  # seeds TARGET FIXTURE then NAME SED-SCRIPT pairs
  local target=$1 fixture=$fixtures/$2
  shift 2
  # Inputs that once broke a reader (regression-*) stay.
  mkdir -p "corpus/$target"
  find "corpus/$target" -maxdepth 1 -type f ! -name 'regression-*' -delete
  cp "$fixture" "corpus/$target/plain"
  sed 's/$/\r/' "$fixture" >"corpus/$target/crlf"
  while (($#)); do
    sed "$2" "$fixture" >"corpus/$target/$1"
    shift 2
  done
}

seeds peer_reader peer.at2 \
  form-e '4s/.*/    12    0.0100    NPTS, DT/' \
  count-too-large '4s/12/13/' \
  count-too-small '4s/12/11/' \
  no-count-line '4d' \
  bad-value '6s/\.7000000E-02/.70000O0E-02/' \
  velocity '3s/ACCELERATION.*/VELOCITY TIME HISTORY IN UNITS OF CM\/SEC/'

seeds cosmos_reader cosmos.v1 \
  no-end-line '48d' \
  line-missing '47d' \
  count-too-large '45s/^      10/      11/' \
  int-not-number '16s/      99/      9x/' \
  real-not-number '36s/10\.000000/10.0000x0/' \
  one-value-a-line '45s/(8F10.5)/(1E15.6)/' \
  volume2 '1s/^Uncorrected/Corrected  /;15s/^       1/       2/'
# Three records, and a corrected acceleration with its velocity.
cat $fixtures/cosmos.v1 $fixtures/cosmos.v1 $fixtures/cosmos.v1 >corpus/cosmos_reader/three-records
sed '15s/^       1       1/       2       2/;45s/acceleration/velocity    /' \
  corpus/cosmos_reader/volume2 | cat corpus/cosmos_reader/volume2 - \
  >corpus/cosmos_reader/with-velocity

seeds knet_reader knet.ns \
  kiknet '13s/N-S/4/' \
  no-memo '17d' \
  bad-scale '14s/(gal)//' \
  bad-count '19s/7995/79x5/' \
  short '20d'

seeds esm_reader esm.asc \
  unfiltered '43s/BUTTERWORTH//' \
  velocity '50s/ACCELERATION/VELOCITY/;40s/PGA_CM\/S^2/PGV_CM\/S/' \
  ndata-too-large '30s/5/6/' \
  key-missing '20d' \
  other-time '27s/20030102_040510.000/02\/01\/2003 04:05:10.000/' \
  bad-value '67s/-2.5/-2.5O/'
