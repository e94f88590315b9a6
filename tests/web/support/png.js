// Reads the screenshots browsers take (8-bit RGB or RGBA PNG, not interlaced) into pixels,
// and sums a picture up as the mean colours of a grid of cells, to compare engines' frames.
'use strict';

const zlib = require('node:zlib');

const CHANNELS = { 2: 3, 6: 4 };

function paeth(left, up, upLeft) {
  const guess = left + up - upLeft;
  const toLeft = Math.abs(guess - left);
  const toUp = Math.abs(guess - up);
  const toUpLeft = Math.abs(guess - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Answers { width, height, channels, data } with the rows unfiltered.
function decodePng(png) {
  let offset = 8;
  let header = null;
  const compressed = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    offset += 12 + length;
  }
  const channels = header && CHANNELS[header.colour];
  if (!channels || header.depth !== 8 || header.interlace !== 0) throw new Error(`unsupported PNG ${JSON.stringify(header)}`);
  const { width, height } = header;
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const data = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? data[y * stride + x - channels] : 0;
      const up = y > 0 ? data[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? data[(y - 1) * stride + x - channels] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      data[y * stride + x] = (row[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, data };
}

// The mean { r, g, b } of each of columns × rows cells, row by row.
function cellColours(png, columns, rows) {
  const { width, height, channels, data } = decodePng(png);
  const cells = [];
  for (let row = 0; row < rows; ++row) {
    for (let column = 0; column < columns; ++column) {
      const sum = [0, 0, 0];
      let count = 0;
      for (let y = Math.floor((row * height) / rows); y < Math.floor(((row + 1) * height) / rows); ++y) {
        for (let x = Math.floor((column * width) / columns); x < Math.floor(((column + 1) * width) / columns); ++x) {
          const i = (y * width + x) * channels;
          sum[0] += data[i];
          sum[1] += data[i + 1];
          sum[2] += data[i + 2];
          ++count;
        }
      }
      cells.push({ r: sum[0] / count, g: sum[1] / count, b: sum[2] / count });
    }
  }
  return cells;
}

module.exports = { decodePng, cellColours };
