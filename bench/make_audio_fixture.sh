#!/bin/sh
# Makes FOLDER with N small audio files in folders of 100: one real track of
# each kind (mp3, FLAC, Ogg Vorbis, Opus, m4a), two seconds of tone with its
# tags, made with Debian's encoders, and copies of them.
#
#   make_audio_fixture.sh FOLDER N
set -eu
dir=$1
count=$2
mkdir -p "$dir/sources"
src=$dir/sources
sox -n -r 44100 -b 16 -c 2 "$src/tone.wav" synth 2 sine 440
meta="-metadata title=Tone -metadata artist=Bench -metadata album=Fixture -metadata track=1"
ffmpeg -loglevel error -y -i "$src/tone.wav" -b:a 128k $meta "$src/t.mp3"
ffmpeg -loglevel error -y -i "$src/tone.wav" -c:a aac -b:a 96k $meta "$src/t.m4a"
flac -s -f --tag=TITLE=Tone --tag=ARTIST=Bench -o "$src/t.flac" "$src/tone.wav"
oggenc -Q -t Tone -a Bench -o "$src/t.ogg" "$src/tone.wav"
opusenc --quiet --title Tone --artist Bench "$src/tone.wav" "$src/t.opus"
i=0
while [ "$i" -lt "$count" ]; do
  folder=$(printf '%s/album%04d' "$dir" $((i / 100)))
  mkdir -p "$folder"
  case $((i % 5)) in
    0) ext=mp3 ;; 1) ext=flac ;; 2) ext=ogg ;; 3) ext=opus ;; *) ext=m4a ;;
  esac
  cp "$src/t.$ext" "$(printf '%s/track%05d.%s' "$folder" "$i" "$ext")"
  i=$((i + 1))
done
rm -r "$src"
