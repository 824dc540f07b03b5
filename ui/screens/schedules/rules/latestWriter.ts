// Writes of one editor, one at a time: while one runs only the newest waiting value is
// kept, and it is sent when the running one ends, so the last value asked for is the one
// stored and no two writes of the same scope race.
export class LatestWriter<V> {
  private running = false;
  private waiting: { value: V } | null = null;

  constructor(
    private readonly send: (value: V) => Promise<unknown>,
    private readonly settled: (ok: boolean, idle: boolean) => void | Promise<void>,
  ) {}

  write(value: V): void {
    this.waiting = { value };
    if (!this.running) void this.drain();
  }

  get busy(): boolean {
    return this.running;
  }

  get pending(): boolean {
    return this.waiting !== null;
  }

  private async drain() {
    this.running = true;
    while (this.waiting) {
      const { value } = this.waiting;
      this.waiting = null;
      let ok = true;
      try {
        await this.send(value);
      } catch {
        ok = false;
      }
      await this.settled(ok, this.waiting === null);
    }
    this.running = false;
  }
}
