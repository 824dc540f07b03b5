// One list screen for records of a name and a short code (classrooms; duty locations use
// it with their own commands and texts).
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { UseMutationResult, UseQueryResult } from "@tanstack/react-query";
import { PageHeader } from "@/app/PageHeader";
import { EntityTable, type Column } from "@/components/list/EntityTable";
import { FormCard, type EntityWord } from "@/components/list/FormCard";
import { ListFormLayout } from "@/components/list/ListFormLayout";
import { OrderDialog, type OrderKind } from "@/components/list/OrderDialog";
import { useListForm } from "@/components/list/useListForm";
import { Badge, Field, Input } from "@/components/ui/input";
import type { NameCodeInput } from "@/lib/api/classrooms";
import { exportRows } from "./io/exportList";
import { ExcelMenu } from "./io/ExcelMenu";
import type { ImportSetup } from "./io/ImportDialog";

interface NameCodeRecord {
  id: number;
  name: string;
  code: string;
}

export interface NameCodeConfig {
  list: "classrooms" | "duty_locations";
  orderKind: OrderKind;
  title: string;
  description: string;
  entity: EntityWord;
  codeLabel: string;
  codeHint: string;
  orderTitle: string;
  helpKey: string;
  query: UseQueryResult<NameCodeRecord[]>;
  create: UseMutationResult<unknown, unknown, NameCodeInput>;
  update: UseMutationResult<unknown, unknown, { id: number; input: NameCodeInput }>;
  remove: UseMutationResult<unknown, unknown, number>;
  bulk: UseMutationResult<unknown, unknown, NameCodeInput[]>;
}

const EMPTY: NameCodeInput = { name: "", code: "" };
const fromRow = (r: NameCodeRecord): NameCodeInput => ({ name: r.name, code: r.code });

export function NameCodeListPage({ config }: { config: NameCodeConfig }) {
  const { t } = useTranslation();
  const { query, create, update, remove, bulk } = config;
  const rows = useMemo(() => query.data ?? [], [query.data]);
  const f = useListForm<NameCodeRecord, NameCodeInput, NameCodeInput>(config.entity, EMPTY, fromRow, { create, update, remove });
  const canSubmit = f.form.name.trim() !== "" && f.form.code.trim() !== "" && !f.busy;
  const submit = () => f.save({ name: f.form.name.trim(), code: f.form.code.trim() });
  const columns: Column<NameCodeRecord>[] = [
    { key: "name", header: t("common.name"), cell: (r) => r.name },
    { key: "code", header: config.codeLabel, cell: (r) => <Badge>{r.code}</Badge> },
  ];
  const importSetup: ImportSetup<"classrooms" | "duty_locations"> = {
    list: config.list,
    existing: useMemo(() => ({ [config.list]: rows }), [config.list, rows]),
    columns: [
      { header: t("common.name"), isName: true, cell: (r) => r.name },
      { header: config.codeLabel, cell: (r) => <Badge>{r.code}</Badge> },
    ],
    submit: (chosen) => bulk.mutateAsync(chosen.map((r) => ({ name: r.name, code: r.code }))),
    pending: bulk.isPending,
  };

  const form = (
    <FormCard list={config.list} form={f} canSubmit={canSubmit} onSubmit={submit}>
      <Field id="nc-name" label={t("common.name")} required>
        <Input id="nc-name" limit={50} value={f.form.name} onChange={(e) => f.patch({ name: e.target.value })} />
      </Field>
      <Field id="nc-code" label={config.codeLabel} hint={config.codeHint} required>
        <Input id="nc-code" limit={12} value={f.form.code} onChange={(e) => f.patch({ code: e.target.value })} />
      </Field>
    </FormCard>
  );

  return (
    <div>
      <PageHeader
        title={config.title}
        description={config.description}
        helpKey={config.helpKey}
        actions={
          <>
            <OrderDialog kind={config.orderKind} title={config.orderTitle} rows={rows.map((r) => ({ id: r.id, name: r.name, code: r.code }))} />
            <ExcelMenu setup={importSetup} exportRows={() => exportRows.nameCode(rows)} />
          </>
        }
      />
      <ListFormLayout
        form={form}
        {...f.layoutProps}
        table={
          <EntityTable
            rows={rows}
            columns={columns}
            rowId={(r) => r.id}
            rowLabel={(r) => r.name}
            searchText={(r) => `${r.name} ${r.code}`}
            {...f.tableProps}
            deleteMessage={(r) => t("common.deleteX", { name: r.name })}
            loading={query.isPending}
          />
        }
      />
    </div>
  );
}
