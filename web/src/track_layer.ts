// track_layer.ts -- the layer over the game's canvas: the last run's path, the previous one's, the grid, the car at a line
//
// A transparent canvas of its own lies over the game's, so the game's pixels
// stay exactly the desktop's; it is hidden until the player turns it on.
// The pictures come from the simulator, drawn as `zambrello-sim --picture`
// draws them (the path coloured by speed, the start, checkpoints, wall stops
// and finish; the grid of --grid); the page only lays them over each other:
// the grid, the previous run faintly, the last run, and a ring where the car
// was at the script line the player looks at.

export interface LayerChoices {
  shown: boolean;
  grid: boolean;
  previousRun: boolean;
}

// How much of the previous run's path shows: enough to compare, faint beside the last run.
const previousRunOpacity = 0.35;

function canvasOf(picture: ImageData): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  canvas.width = picture.width;
  canvas.height = picture.height;
  canvas.getContext("2d")!.putImageData(picture, 0, 0);
  return canvas;
}

export class TrackLayer {
  private lastRun: HTMLCanvasElement | undefined;
  private previousRun: HTMLCanvasElement | undefined;
  private grid: HTMLCanvasElement | undefined;
  private car: { x: number; y: number } | undefined;
  private readonly context: CanvasRenderingContext2D;

  constructor(private readonly canvas: HTMLCanvasElement, private readonly gridPicture: () => ImageData,
              private choices: LayerChoices) {
    this.context = canvas.getContext("2d")!;
  }

  // A new run's picture; the last one becomes the previous.
  addRun(picture: ImageData): void {
    this.previousRun = this.lastRun;
    this.lastRun = canvasOf(picture);
    this.draw();
  }

  choose(choices: LayerChoices): void {
    this.choices = choices;
    this.draw();
  }

  // Where the car was at the chosen line; undefined for none.
  showCar(place: { x: number; y: number } | undefined): void {
    if (place?.x === this.car?.x && place?.y === this.car?.y) return;
    this.car = place;
    this.draw();
  }

  private draw(): void {
    this.canvas.hidden = !this.choices.shown;
    const context = this.context;
    context.clearRect(0, 0, this.canvas.width, this.canvas.height);
    if (!this.choices.shown) return;
    if (this.choices.grid) {
      this.grid ??= canvasOf(this.gridPicture());
      context.drawImage(this.grid, 0, 0);
    }
    if (this.choices.previousRun && this.previousRun) {
      context.globalAlpha = previousRunOpacity;
      context.drawImage(this.previousRun, 0, 0);
      context.globalAlpha = 1;
    }
    if (this.lastRun) context.drawImage(this.lastRun, 0, 0);
    if (this.car) {
      context.lineWidth = 3;
      for (const [radius, colour] of [[11, "#000"], [9, "#fff"]] as const) {
        context.beginPath();
        context.arc(this.car.x, this.car.y, radius, 0, 2 * Math.PI);
        context.strokeStyle = colour;
        context.stroke();
      }
    }
  }
}
