// A progress channel: the native side numbers every message it sends on it. Messages are
// handed on strictly in number order (an early one waits for those before it), and the
// channel lets go of itself after its last message.

export const CHANNEL_PREFIX = "__CHANNEL__:";

export type ChannelPacket = { index: number; message: unknown } | { index: number; end: true };

const open = new Map<number, Channel<unknown>>();
let nextId = 1;

export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void;
  #next = 0;
  #held = new Map<number, ChannelPacket>();
  #closed = false;

  constructor(onmessage?: (message: T) => void) {
    this.id = nextId++;
    this.onmessage = onmessage ?? (() => {});
    open.set(this.id, this as Channel<unknown>);
  }

  get closed(): boolean {
    return this.#closed;
  }

  receive(packet: ChannelPacket): void {
    if (this.#closed || packet.index < this.#next) return;
    this.#held.set(packet.index, packet);
    for (let p = this.#held.get(this.#next); p !== undefined; p = this.#held.get(this.#next)) {
      this.#held.delete(this.#next);
      this.#next += 1;
      if ("end" in p) {
        this.close();
        return;
      }
      this.onmessage(p.message as T);
    }
  }

  close(): void {
    this.#closed = true;
    this.#held.clear();
    open.delete(this.id);
  }

  toJSON(): string {
    return `${CHANNEL_PREFIX}${this.id}`;
  }
}

// Entry point for packets pushed by the native side; unknown or closed channels drop them.
export function deliverToChannel(id: number, packet: ChannelPacket): void {
  open.get(id)?.receive(packet);
}

export function openChannelCount(): number {
  return open.size;
}
