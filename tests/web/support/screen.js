// What the phone's screen shows, read from a screenshot that the page's own browser decodes
// (so no image library is needed): the colours at given points, where the chaser's red
// stands and where the exits' green rings show. Positions are in CSS pixels, as the game's
// widget centres are.
'use strict';

const EXIT_JOIN = 12;

// Answers { colours: [{ r, g, b }] at `points`, red: { x, y, pixels } or null, exits: [{ x, y,
// pixels }] }: an exit is a spot of bright green, the pixels of it within EXIT_JOIN CSS
// pixels of each other.
async function readScreen(page, points = []) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(
    async ([base64, at, join]) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const { data, width, height } = context.getImageData(0, 0, image.width, image.height);
      const scale = width / window.innerWidth;
      const colourAt = (point) => {
        const i = (Math.round(point.y * scale) * width + Math.round(point.x * scale)) * 4;
        return { r: data[i], g: data[i + 1], b: data[i + 2] };
      };
      // The chaser's outfit and glow are the only strong red: escapers are blue, the board
      // green and grey.
      // The exits' rings are the only bright green: the floor is dull, the path marks cyan.
      let count = 0;
      let sumX = 0;
      let sumY = 0;
      const green = [];
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const i = (y * width + x) * 4;
          const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
          if (r > 140 && r > 2.2 * g && r > 2.2 * b) {
            ++count;
            sumX += x;
            sumY += y;
          }
          if (g > 170 && g > 1.6 * r && g > 1.4 * b) green.push({ x: x / scale, y: y / scale });
        }
      }
      const spots = [];
      for (const point of green) {
        const near = spots.filter((spot) => spot.some((p) => Math.hypot(p.x - point.x, p.y - point.y) <= join));
        const joined = [point];
        for (const spot of near) {
          joined.push(...spot);
          spots.splice(spots.indexOf(spot), 1);
        }
        spots.push(joined);
      }
      const middle = (spot, axis) => spot.reduce((sum, p) => sum + p[axis], 0) / spot.length;
      return {
        colours: at.map(colourAt),
        red: count === 0 ? null : { x: sumX / count / scale, y: sumY / count / scale, pixels: count },
        exits: spots.map((spot) => ({ x: middle(spot, 'x'), y: middle(spot, 'y'), pixels: spot.length })),
      };
    },
    [png, points, EXIT_JOIN],
  );
}

// How far a colour is from grey: 0 for greys, up to 255 for pure colours.
function saturation({ r, g, b }) {
  return Math.max(r, g, b) - Math.min(r, g, b);
}

module.exports = { readScreen, saturation };
