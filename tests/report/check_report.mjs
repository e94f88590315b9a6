// Opens a play report page from disk in headless Chromium and checks that every figure is
// drawn: each plot and board picture takes room on the page, and its bars and circles have
// a size once laid out. Usage: node check_report.mjs PAGE.html CHROMIUM
import { chromium } from "playwright-core";
import { pathToFileURL } from "node:url";

const [page, executable] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: executable, args: ["--no-sandbox"] });
const problems = [];
try {
  const tab = await browser.newPage();
  tab.on("pageerror", error => problems.push("page error: " + error.message));
  // Nothing may be fetched: the page must work offline.
  tab.on("request", request => {
    if (!request.url().startsWith("file:")) problems.push("fetches " + request.url());
  });
  await tab.goto(pathToFileURL(page).href);
  const seen = await tab.evaluate(() => {
    const drawn = element => {
      const box = element.getBoundingClientRect();
      return box.width > 0 && box.height > 0;
    };
    const drawnMarks = (svg, selector) =>
      [...svg.querySelectorAll(selector)].filter(mark => {
        const box = mark.getBBox();
        return box.width > 0 && box.height > 0;
      }).length;
    const levels = [...document.querySelectorAll("section.level")].map(section => ({
      level: section.dataset.level,
      plots: [...section.querySelectorAll("svg.plot")].map(svg => ({
        plot: svg.dataset.plot, drawn: drawn(svg), bars: drawnMarks(svg, "rect.bar"),
      })),
      boards: [...section.querySelectorAll("svg.board")].map(svg => ({
        drawn: drawn(svg), exits: svg.querySelectorAll("rect.exit").length,
        escapes: drawnMarks(svg, "circle.escape-count"),
      })),
    }));
    const overview = document.querySelector('svg.plot[data-plot="win-rates"]');
    return {
      levels,
      overview: overview && { drawn: drawn(overview), bars: drawnMarks(overview, "rect.bar"),
                              intervals: overview.querySelectorAll("line.interval").length },
    };
  });
  if (!seen.overview || !seen.overview.drawn) problems.push("the win-rate plot is not drawn");
  else if (seen.overview.intervals === 0) problems.push("the win-rate plot has no intervals");
  if (seen.levels.length === 0) problems.push("no level sections");
  for (const level of seen.levels) {
    const where = "level " + level.level;
    for (const name of ["chase-times", "aids"]) {
      const plot = level.plots.find(p => p.plot === name);
      if (!plot || !plot.drawn) problems.push(where + ": the " + name + " plot is not drawn");
      else if (plot.bars === 0) problems.push(where + ": the " + name + " plot shows no bar");
    }
    const board = level.boards[0];
    if (!board || !board.drawn || board.exits === 0) problems.push(where + ": the exits picture is not drawn");
  }
  const escapes = seen.levels.reduce((sum, level) => sum + (level.boards[0] ? level.boards[0].escapes : 0), 0);
  if (escapes === 0) problems.push("no escape is drawn on any exits picture");
  console.log(seen.levels.length + " levels checked, " + escapes + " exits with escapes drawn");
} finally {
  await browser.close();
}
if (problems.length > 0) {
  console.error(problems.join("\n"));
  process.exit(1);
}
