; An MZ .EXE that EXECs: it gives back the memory it does not use, runs
; HELLO.COM with a tail of its own through 4Bh, takes the child's return
; code through 4Dh, tries a file that is not there, and ends with the
; child's code plus 10h, or 1 when an EXEC went wrong.
        bits 16
CODE_PARAS equ 16
header:
        db "MZ"
        dw (file_end - header) % 512
        dw (file_end - header + 511) / 512
        dw 1                    ; fixups
        dw (header_end - header) / 16
        dw 0x0010               ; minimum extra paragraphs
        dw 0xFFFF               ; maximum extra paragraphs: all memory
        dw CODE_PARAS * 2       ; SS, relative
        dw 0x0100               ; SP
        dw 0
        dw 0                    ; IP
        dw 0                    ; CS, relative
        dw fixups - header
        dw 0
fixups: dw fix + 1 - module, 0
        align 16, db 0
header_end:

module:
        mov bx, CODE_PARAS * 3 + 0x10 + 0x10  ; PSP, code, data, stack, and a little
        mov ah, 4Ah             ; ES is the PSP
        int 21h
        jc wrong
fix:    mov ax, CODE_PARAS
        mov ds, ax
        mov es, ax
        mov [block - data + 4], ds  ; the tail's segment
        mov dx, child - data
        mov bx, block - data
        mov ax, 4B00h
        int 21h
        jc wrong
        mov ah, 4Dh
        int 21h
        push ax
        mov dx, missing - data
        mov bx, block - data
        mov ax, 4B00h
        int 21h
        jnc wrong
        cmp ax, 2               ; file not found
        jne wrong
        pop ax
        add al, 10h
        mov ah, 4Ch
        int 21h
wrong: mov ax, 4C01h
        int 21h
        times CODE_PARAS * 16 - ($ - module) db 0
data:
child   db "HELLO.COM", 0
missing db "NOTHERE.COM", 0
tail    db 6, " child", 13
block   dw 0                    ; the environment: the parent's
        dw tail - data, 0       ; the command tail
        dd 0, 0                 ; the FCBs
        times CODE_PARAS * 16 - ($ - data) db 0
        times 256 db 0          ; the stack
file_end:
