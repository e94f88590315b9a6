// What the phone's screen shows, read from a screenshot that the page's own browser decodes
// (so no image library is needed): the colours at given points, where the chaser's red
// stands and where the exits' green rings show. Positions are in CSS pixels, as the game's
// widget centres are.
'use strict';

// Answers { colours: [{ r, g, b }] at `points`, red: { x, y, pixels } or null }.
async function readScreen(page, points = []) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(
    async ([base64, at]) => {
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
      let count = 0;
      let sumX = 0;
      let sumY = 0;
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const i = (y * width + x) * 4;
          if (data[i] > 140 && data[i] > 2.2 * data[i + 1] && data[i] > 2.2 * data[i + 2]) {
            ++count;
            sumX += x;
            sumY += y;
          }
        }
      }
      return {
        colours: at.map(colourAt),
        red: count === 0 ? null : { x: sumX / count / scale, y: sumY / count / scale, pixels: count },
      };
    },
    [png, points],
  );
}

// Answers the spots of the exits' bright green that show, [{ x, y, pixels }]: CSS pixels
// holding it, joined into one spot when they lie within `join` CSS pixels of each other.
async function exitSpots(page, join = 12) {
    const png = (await page.screenshot()).toString('base64');
    return page.evaluate(
        async ([base64, reach]) => {
            const image = new Image();
            image.src = `data:image/png;base64,${base64}`;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = image.width;
            canvas.height = image.height;
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            const {data, width, height} = context.getImageData(0, 0, image.width, image.height);
            const scale = width / window.innerWidth;
            // The board's floor is a dull green, the path marks cyan, the aids orange and blue.
            const green = [];
            for (let y = 0; y < height; ++y) {
                for (let x = 0; x < width; ++x) {
                    const i = (y * width + x) * 4;
                    const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
                    if (g > 170 && g > 1.6 * r && g > 1.4 * b) green.push({x: x / scale, y: y / scale});
                }
            }
            const spots = [];
            for (const point of green) {
                const near =
                    spots.filter((spot) => spot.points.some((p) => Math.hypot(p.x - point.x, p.y - point.y) <= reach));
                const joined = {points: [point]};
                for (const spot of near) {
                    joined.points.push(...spot.points);
                    spots.splice(spots.indexOf(spot), 1);
                }
                spots.push(joined);
            }
            return spots.map(({points}) => ({
                                 x: points.reduce((sum, p) => sum + p.x, 0) / points.length,
                                 y: points.reduce((sum, p) => sum + p.y, 0) / points.length,
                                 pixels: points.length,
                             }));
        },
        [png, join],
    );
}

// How far a colour is from grey: 0 for greys, up to 255 for pure colours.
function saturation({ r, g, b }) {
  return Math.max(r, g, b) - Math.min(r, g, b);
}

module.exports = {
    exitSpots,
    readScreen,
    saturation
};
