// The program's and the engine's versions and updates, what's new, the training videos,
// the usage-data answer and the machine's cores.
import { useInfiniteQuery, useQuery, useQueryClient } from "@tanstack/react-query";
import { Channel } from "../channel";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { reloadOnNewRun } from "../restart";

export interface DownloadProgress {
  phase: "download" | "extract" | "install";
  downloaded: number;
  total: number;
}

export interface AppUpdateInfo {
  available: boolean;
  current_version: string;
  new_version: string | null;
  notes: string | null;
  // False when the program's folder cannot take the update (a package-manager install).
  can_install?: boolean;
}

export interface EngineStatus {
  installed: boolean;
  version: string | null;
}

export interface EngineUpdateInfo {
  installed: boolean;
  current_version: string | null;
  latest_version: string | null;
  update_available: boolean;
}

export interface RoadmapItem {
  id: string;
  text: string;
}
export type RoadmapKey = "in_progress" | "planned" | "known_bug";
export type Roadmap = Partial<Record<RoadmapKey, RoadmapItem[]>>;

export interface ChangelogItem {
  id: string;
  kind: "app" | "engine";
  version: string;
  released_at: string;
  markdown: string;
}
export interface ChangelogPage {
  items: ChangelogItem[];
  next_cursor: string | null;
}

export interface TrainingVideo {
  key: string;
  youtube_id: string;
  title: string;
  description: string | null;
}

export type ConsentState = "unanswered" | "granted" | "denied";

const MINUTE = 60_000;

export function useAppUpdate() {
  return useQuery({
    queryKey: QueryKeys.appUpdate,
    queryFn: () => call<AppUpdateInfo>("check_app_update"),
    staleTime: MINUTE,
    retry: false,
  });
}

export function useEngineStatus() {
  return useQuery({ queryKey: QueryKeys.engine, queryFn: () => call<EngineStatus>("engine_status"), staleTime: 0 });
}

export function useEngineVersion() {
  return useQuery({
    queryKey: QueryKeys.engineVersion,
    queryFn: () => call<string | null>("engine_version"),
    staleTime: Infinity,
    retry: false,
  });
}

export function useEngineUpdate() {
  return useQuery({
    queryKey: QueryKeys.engineUpdate,
    queryFn: () => call<EngineUpdateInfo>("check_engine_update"),
    staleTime: MINUTE,
    retry: false,
  });
}

// Answers only in a browser, once the installed program restarts: the page then waits for
// the new run and loads its interface, which shows the new version.
export async function installAppUpdate(onProgress: (p: DownloadProgress) => void): Promise<never> {
  await call<void>("install_app_update", { on_progress: new Channel<DownloadProgress>(onProgress) });
  return reloadOnNewRun();
}

export function installEngine(onProgress: (p: DownloadProgress) => void): Promise<EngineStatus> {
  return call<EngineStatus>("install_engine", { on_progress: new Channel<DownloadProgress>(onProgress) });
}

// After an engine install: the status is the answer, the version is read again.
export function useEngineInstalled() {
  const qc = useQueryClient();
  return (status: EngineStatus) => {
    qc.setQueryData(QueryKeys.engine, status);
    qc.setQueryData(QueryKeys.engineVersion, status.version ?? null);
    void qc.invalidateQueries({ queryKey: QueryKeys.engineVersion });
    void qc.invalidateQueries({ queryKey: QueryKeys.engineUpdate });
  };
}

export function useRoadmap() {
  return useQuery({ queryKey: QueryKeys.roadmap, queryFn: () => call<Roadmap>("get_roadmap"), staleTime: 5 * MINUTE });
}

export const CHANGELOG_PAGE = 10;

export function useChangelog() {
  return useInfiniteQuery({
    queryKey: QueryKeys.changelog,
    queryFn: ({ pageParam }) => call<ChangelogPage>("list_changelog", { cursor: pageParam, limit: CHANGELOG_PAGE }),
    initialPageParam: null as string | null,
    getNextPageParam: (last) => last.next_cursor ?? undefined,
    staleTime: 5 * MINUTE,
  });
}

export function useTrainingVideos() {
  return useQuery({
    queryKey: QueryKeys.trainingVideos,
    queryFn: () => call<TrainingVideo[]>("list_training_videos"),
    staleTime: Infinity,
  });
}

export function useYoutubeProbe(id: string, open: boolean) {
  return useQuery({
    queryKey: QueryKeys.youtubeProbe(id),
    queryFn: () => call<boolean>("probe_youtube_video", { youtube_id: id }),
    enabled: open,
    staleTime: 0,
    gcTime: 0,
    retry: false,
  });
}

export function useConsent() {
  return useQuery({ queryKey: QueryKeys.consent, queryFn: () => call<ConsentState>("get_consent"), staleTime: Infinity });
}

export function useSetConsent() {
  const qc = useQueryClient();
  return async (state: ConsentState) => {
    await call<null>("set_consent", { state });
    qc.setQueryData(QueryKeys.consent, state);
  };
}

export interface MachineInfo {
  cpu_cores: number;
}

export function useMachineInfo() {
  return useQuery({
    queryKey: QueryKeys.machineInfo,
    queryFn: () => call<MachineInfo>("machine_info"),
    staleTime: Infinity,
    retry: false,
  });
}
