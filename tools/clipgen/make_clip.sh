#!/usr/bin/env bash
# One short H.264/AAC clip: the frames the clip tool draws of the clip's scene, with a few
# soft notes.
# Usage: make_clip.sh OUT SEED SECONDS CLIPGEN NAME
set -euo pipefail
out=$1 seed=$2 seconds=$3 clipgen=$4 name=$5
fps=24 size=480x320
mkdir -p "$(dirname "$out")"

# A pentatonic tune: a new note every half second, each fading like a plucked string.
tune="aevalsrc='0.18*sin(2*PI*t*261.63*pow(2,(2*floor(mod(t*2+$seed,5))+12*floor(mod(t/2.5+$seed,2)))/12))*exp(-4*mod(t,0.5))':s=44100:d=$seconds"
fades="fade=t=in:d=0.4,fade=t=out:st=$((seconds - 1)).5:d=0.5,format=yuv420p"

tmp="$out.part.mp4"
"$clipgen" "$name" --seconds "$seconds" --fps "$fps" --size "$size" |
  ffmpeg -nostdin -y -loglevel error -threads 2 -f rawvideo -pix_fmt bgr0 -s "$size" -r "$fps" -i pipe:0 \
    -f lavfi -i "$tune" \
    -filter_complex "[0:v]$fades[v];[1:a]afade=t=in:d=0.2,afade=t=out:st=$((seconds - 1)).4:d=0.6[a]" \
    -map "[v]" -map "[a]" -t "$seconds" \
    -c:v libx264 -preset veryfast -crf 28 -c:a aac -b:a 48k -ac 1 -movflags +faststart "$tmp"
mv "$tmp" "$out"
